// Automatic backups: all project data written at a fixed interval into two file sets that
// alternate, base + "_1" and base + "_2", each with the extensions of the kinds written.
// The base name is the backup's own, not the project title. Backups are copies: no file
// of theirs counts as holding the project's data, so the exit still asks about data that
// were never saved under the project title. The command sicherung (sicherung.h) drives them.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

// Timer id of the backups (one backup timer exists).
inline constexpr int32_t kBackupTimer = 95;
// Longest interval (minutes) whose milliseconds still fit the timer's int.
inline constexpr int32_t kMaxBackupInterval = 35000;

// The time now; the backup clock (backupclock in state.h) unless a test replaces it.
std::time_t systemclock();

// The file set after alternation (-1 before the first backup, then 0 or 1): 0, 1, 0, ...
int32_t nextbackupset(int32_t alternation);
// The base name of set 0 (base + "_1") or set 1 (base + "_2").
std::string backupname(const std::string& base, int32_t set);

// Starts the backup timer for the given minutes with proc as its expiry; returns the timer
// id, 0 when the timer could not start.
int32_t startbackuptimer(int32_t minutes, void (*proc)());
// Stops the timer timerid names (nothing for 0) and sets it to 0.
void stopbackuptimer(int32_t& timerid);

// The standard date text of a time: "Wed Jun 30 21:49:08 1993\n" (local time).
std::string backupdatetext(std::time_t t);
