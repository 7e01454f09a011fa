// Reader of VDAFS text files into the VDAFS store.
//
// Accepted: free-format statements POINT, PSET, CIRCLE, CURVE, SURF, CONS and FACE with
// blank-separated words, over any number of lines; MDI and TOP are recognised and skipped,
// any other statement is ignored. A statement begins on a line that holds "=": its first
// word is the name (at most 31 characters), then a word in place of "=", the keyword exactly
// in capitals, a word in place of "/", then the values of the kind. A word starting with a
// comma behind a value is a separator and is dropped whole (so a value glued behind a comma
// is lost); a name may carry one trailing comma. Numbers are read with C conversions
// independent of the locale; integers are decimal (a leading 0 is no octal prefix).
//
// Scanning: lines are taken in parts of at most 264 characters; after a statement the scan
// resumes behind its first line. A statement whose name is already stored for its kind is
// passed over, so reading a file again, or kind by kind, adds each entity once; one that
// repeats the name of a statement read before from the same file is passed over too, and
// counted (message 65930, a hint: the first stands). A pass
// takes time in proportion to the file's length, however long its lines are; the whole
// text is held in memory, so a file beyond kMaxVdaTextBytes, or a sparse one, is refused.
//
// Damaged files: a statement whose keyword matches but whose values cannot be read whole (a
// word that is not a number, the end of the file, a count or order below 1, a count larger
// than the rest of the file can hold (framework/sizerule.h: a number and its blank take two
// bytes at least), a word longer than the syntax allows) ends the reading
// there. The statements read before it are kept (message 65640 names the statement, its
// line and how many were kept; the run notes a failure); when it is the first one to be
// read, the file is refused (message 64940) and the store stays unchanged. Every pass
// parses the file up to its end or its damage before anything is added.
#pragma once
#include <cstdint>
#include <string>

#include "cpprout/framework/fileresult.h"

// The longest text file the reader takes (it holds the whole text in memory).
inline constexpr int64_t kMaxVdaTextBytes = int64_t{1} << 30;

// Opens path as the store's text input (replacing one that is open): ok; cannotopen when
// the path is empty or the file cannot be read; notregular for a folder, pipe or device;
// toolarge for a file beyond kMaxVdaTextBytes or a sparse one (no message).
FileResult openvdafile(const std::string& path);
// Releases the text input (the File page does so after each read).
void closevdafile();
// Kind code of the next statement not yet stored (from the beginning with restart set,
// else from the resume position), -1 at the end or when no input is open. linestart
// receives the position of the statement's line in the input.
int32_t nextvdastatement(int32_t restart, size_t* linestart = nullptr);

// Reads every kind. Returns ok with the number of entities added, or cannotopen (message
// 63239; 64984 for no regular file, 64987 or 64988 for one too large) or damaged (message
// 64940; store unchanged) with none. A statement that does not read (a number beyond the
// float range the geometry is computed in among them) is damaged: behind whole statements
// they are kept and the reading ends there, which the run notes as a failure (65640).
// The input stays open.
// Afterwards the counts are recounted and the boxes updated.
FileCount readvdafile(const std::string& path);
// One pass for one kind (the open input when it is this path, else the file is opened):
// the number of entities of that kind added, as readvdafile.
FileCount readvdakind(const std::string& path, int32_t kind);
FileCount readvdasurfs(const std::string& path);
FileCount readvdacurves(const std::string& path);
FileCount readvdaconss(const std::string& path);
FileCount readvdafaces(const std::string& path);
FileCount readvdapoints(const std::string& path);
FileCount readvdapsets(const std::string& path);
FileCount readvdacircles(const std::string& path);
// Statements of the file (keyword word exact) whose name is not yet stored for their kind, in the order SURF,
// CURVE, CIRCLE, FACE, POINT + PSET. Returns ok, or cannotopen (message 63239). The input
// is left at its beginning.
FileResult countvdafile(const std::string& path, int32_t* counts);
// readvdafile on text held in memory (the input's path is empty).
FileCount readvdatext(std::string text);
