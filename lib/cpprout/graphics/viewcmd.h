// The commands view (code 58), kamera (code 56) and drehung (code 57): one command object
// CmdView with the property sheet "GlView" (its sheet class in the interface layer) and the
// logic of its two pages, "Camera position" (206, the perspective camera) and "Rotation"
// (207, the parallel view with rotations about the axes). view opens the sheet; every camera action is journalled as a kamera line and
// every rotation action as a drehung line, and replaying such a line moves the view again.
// The pages edit the current view record and let the projections rebuild list 9901.
#pragma once
#include "cpprout/graphics/commands.h"
#include <cstdint>
#include <memory>
#include <string>

#include "cpprout/framework/commandobject.h"
#include "cpprout/framework/markedfield.h"
#include "cpprout/graphics/state.h"

class JournalFields;

namespace platform {
class PropertySheet;
}  // namespace platform

// The six view planes of the Rotation page, index 1..6 (entry 0 unused).
extern const char* const kViewPlaneTexts[7];

// What the "Camera position" page holds besides its controls; a fresh program's values are
// these defaults.
struct CameraPageValues {
  int32_t runmode = 0;  // 0 interactive, 1 replay, 2 replay with the sheet shown
  int32_t setup = 0;
  std::string uptext;   // at most 29 characters
  std::string eyetext;  // at most 99 characters
  int32_t reservedint = 1;
  float reservedfloat = 0.0f;
  int32_t pos[6] = {};         // x, y, z (0..20), phi (0..360), psi (0..180), zoom (0..140)
  int32_t posset[6] = {};      // positions last given to the sliders
  int32_t posjournal[6] = {};  // positions of the last "$s" or "$p" line
  int32_t slot = 1;            // stored view 1..3
  int32_t slotshown = 0;
  // Field texts x, y, z, phi, psi, zoom, up vector, distance (the ninth stays empty).
  std::string stored[3][9];
  std::string fields[9];
  bool operator==(const CameraPageValues&) const = default;
};

// Logic of the "Camera position" page.
class ViewPageCamera : public CameraPageValues {
 public:
  // Controls (null until the sheet exists).
  platform::Control* sliders[6] = {};  // 1410 x, 1411 y, 1412 z, 1400 phi, 1401 psi, 1402 zoom
  RealField edits[6] = {};             // 1413 x, 1414 y, 1415 z, 1403 phi, 1404 psi, 1405 zoom
  RealListField upedit = nullptr;             // 1416
  RealListField eyeedit = nullptr;            // 1693
  RealField distanceedit = nullptr;           // 1421
  platform::Control* qvbutton = nullptr;      // 1017
  platform::Control* slotcombo = nullptr;     // 1922

  void showcamerafields();
  void cameraslidersfromview();
  void readcamerapage();
  // The field texts and the slot, as a save keeps them; the view stays.
  void readcameratexts();
  void applycamera();
  void cameraslidermoved(int32_t code);
  // A slider of the page (control id) moved with the notification code.
  void slidernotify(int32_t id, int32_t code);
  void help();
  void activatecamerapage();
  void defaultcamera();
  void calculatedistance();
  void eyepointangles();
  void savecameraview();
  void restorecameraview();
  // Target and angles of the current view from the six positions.
  void viewfrompositions();
  void setupsliders();
};

// What the "Rotation" page holds besides its controls; a fresh program's values are these
// defaults.
struct RotationPageValues {
  int32_t runmode = 0;
  int32_t setup = 0;
  std::string planetext;  // at most 9 characters
  float scalevalue = 0.0f;  // picture scale x pixels per centimetre
  int32_t reservedint = 0;
  int32_t pos[7] = {};         // x, y, z (0..20), scale (0..22), wx, wy, wz (0..180)
  int32_t posset[7] = {};
  int32_t posjournal[7] = {};
  int32_t slot = 1;  // stored view 1..4
  int32_t slotshown = 0;
  // Field texts x, y, z, scale, wx, wy, wz and the plane text.
  std::string stored[4][8];
  std::string fields[8];
  bool operator==(const RotationPageValues&) const = default;
};

// Logic of the "Rotation" page.
class ViewPageRotation : public RotationPageValues {
 public:
  platform::Control* sliders[7] = {};  // 1410 x, 1411 y, 1412 z, 1812 scale, 1395..1397 wx..wz
  RealField edits[7] = {};             // 1413 x, 1414 y, 1415 z, 1813 scale, 1019..1021 wx..wz
  platform::Control* planecombo = nullptr;    // 1696
  platform::Control* qvbutton = nullptr;      // 1017
  platform::Control* slotcombo = nullptr;     // 1922
  platform::Control* defaultedit = nullptr;   // 1703
  bool pageexists = false;

  void showrotationfields();
  void rotationslidersfromview();
  void readrotationpage();
  // The field texts, the plane text and the slot, as a save keeps them; the view stays.
  void readrotationtexts();
  // True when every field an action reads holds finite numbers (always in a replay); else
  // the refusal is shown.
  bool finitefieldsread() const;
  // " _5 " and the target, picture scale and reference scale as exact journal words.
  JournalFields exactview() const;
  void applyrotation();
  void rotationslidermoved(int32_t code);
  void slidernotify(int32_t id, int32_t code);
  void help();
  void setviewplane();
  void defaultview();
  void activaterotationpage();
  void saverotationview();
  void restorerotationview();
  void viewfrompositions();
  void setupsliders();
};

// The sheet class of "GlView" (its pages' templates are 206 and 207).
inline constexpr int32_t kViewSheet = 206;

class CmdView : public CommandObject {
 public:
  CmdView();
  ~CmdView() override;
  void createviewsheet();
  void closeviewsheet();
  // A page became the active one (0 camera, 1 rotation).
  void pageactivated(int32_t index);
  // "Cancel" of the Rotation page: closes the sheet unless a line is replayed.
  void cancelrotation();
  // The quick-view button of either page.
  void togglequickview();

  std::unique_ptr<platform::PropertySheet> sheet;
  std::unique_ptr<ViewPageCamera> camera;
  std::unique_ptr<ViewPageRotation> rotation;
};

// The command object, the default view plane and the screen's pixels per centimetre live
// in the graphics state (state.h).

// Command handlers.

// Slider positions of the view record (truncated toward zero).
int32_t translationposition(const float* target, const float* centre, const float* extent,
                            int32_t axis);
int32_t rotationscaleposition(float scale, float refscale);

// The view sheet turned to its rotation page, whose "Default" view runs (commands that
// show a new structure in its default view).
void rotationdefaultview();
// The view and the view pages' values as a fresh program starts with them: the start values
// of the view record, then what the view command's first run sets up (its two pages and the
// default camera). The sheet and its controls stay as they are.
void restartview();

// Connects the view pages and the playback caption to the drawing layer's hooks (part of
// installgraphicshooks).
void installoutputhooks();
// Releases the view command (exit path, tests).
void resetviewcommand();
// While recording, the view a mouse drag left: "#kamera $m _4 <phi> <psi>" (perspective) or
// "#drehung $m _4 <wx> <wy> <wz>" (parallel projection), exact values that a replay sets.
void journaldragview();
