// The page logic of the scalar-field sheet as the scalarfield command uses it: one object
// per page (page ids 361 Elem Selection, 362 Load case, 363 Palette + text, 364 Visualize,
// 365 Scalar values, 366 Individuals, 367 Node <-> Element V, 368 Color def, 369 ArrayPlot),
// created on the command's first preparation through scalarfieldhooks.makescalarpage and
// kept for the run. The pages implement the operations; a page that does nothing for one
// of them keeps the empty one.
#pragma once
#include <cstdint>
#include <functional>

class JournalRecord;

// What a page's replay calls once it has read its line whole: the sheet prepared and the
// page shown, as every run of the command does; false when the sheet cannot serve the line
// (no FE structure, no scalar data: the line is refused as a picture), and the replay then
// does nothing more. A line refused as it is read never gets so far, so that it changes
// nothing, the sheet's preparation included.
using PageBegin = std::function<bool()>;

class ScalarPage {
 public:
  virtual ~ScalarPage() = default;
  // Fills the page's state from the store and the field settings (every preparation).
  virtual void refresh() {}
  // The page becomes the active one (also for a replayed line without the sheet).
  virtual void activate() {}
  // The user leaves the page for another tab of the sheet.
  virtual void deactivate() {}
  // Performs the action of a journal line of the page: reads the line through the record the
  // command made of it (the page number its group 0, which the command peeked at to find the
  // page), then begin, then the action.
  virtual void replay(JournalRecord& /*r*/, int32_t /*show*/, const PageBegin& /*begin*/) {}
  // The ArrayPlot page: it holds values of its own array view; ends that view; the step its
  // page runs when the sheet closes.
  virtual bool arrayvaluesheld() const { return false; }
  virtual void cancelarrayview() {}
  virtual void closestep() {}
};

inline constexpr int32_t kFirstScalarPage = 361;
inline constexpr int32_t kScalarPages = 9;
// The page ids in the order of the sheet's tabs.
inline constexpr int32_t kScalarPageTabs[kScalarPages] = {364, 365, 367, 368, 366, 363, 362, 361, 369};
