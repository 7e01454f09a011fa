// Running configured commands (the print command of the interface ini file) without a
// shell: the command line is split into words the way a shell splits quoted words, but
// nothing is expanded, and the file name is handed over as one argument of its own, so
// no character in it can change what runs.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Runs argv[0] (looked up in PATH when it has no '/') with the given arguments and waits
// for it. Returns its exit status; -1 when it could not be started or was ended by a
// signal. A failure to start and a non-zero status are described in `error` (may be null).
int runprocess(const std::vector<std::string>& argv, std::string* error);

// Splits a command line into words: blanks separate words; '...' keeps its text as it
// is; "..." keeps its text, where a backslash quotes only $ ` " \ and a line break; a
// backslash outside quotes quotes the next character; adjacent pieces join into one word.
// No variables, commands, globs or redirections are expanded. False (reason in `error`)
// for an unterminated quote.
bool splitcommandline(const std::string& commandline, std::vector<std::string>& words,
                      std::string* error);

// Builds the argument list of a configured command: every word "%s", "%1" or "%" is
// replaced by `file`; without such a word the file is appended as the last argument.
// A file name that begins with '-' is passed as "./name" so that it cannot be taken for
// an option. False for an empty or unbalanced command line.
bool configuredcommandargs(const std::string& commandline, const std::string& file,
                           std::vector<std::string>& argv, std::string* error);

// configuredcommandargs, then runprocess. Returns the exit status, -1 when the command
// line is unusable or the command could not run.
int runconfiguredcommand(const std::string& commandline, const std::string& file,
                         std::string* error);

}  // namespace platform
