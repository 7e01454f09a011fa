/*
 * Turns a command line and a file name into an argument vector, starts that program directly and
 * waits for it. runconfiguredcommand chains the steps: configuredcommandargs splits the line and
 * places the file name, then runprocess spawns and reaps the child. The file name joins only after
 * the splitting, so its blanks and quotes are never parsed. Failures pass back through the return
 * value and the optional error text, which success leaves unchanged.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

void seterror(std::string* error, const std::string& text) {
  if (error) *error = text;
}

bool isblank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isplaceholder(const std::string& word) { return word == "%s" || word == "%1" || word == "%"; }

}  // namespace

int runprocess(const std::vector<std::string>& argv, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    seterror(error, "no command to run");
    return -1;
  }
  // These pointers borrow the strings of argv, which must stay unchanged until the spawn; the list
  // needs a closing null pointer.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // posix_spawnp reports a program that cannot be executed as its own result, so a
  // missing command is told apart from one that ran and failed.
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    // posix_spawnp returns the error number itself, so rc is used here and not errno.
    seterror(error, "cannot run " + argv[0] + ": " + std::strerror(rc));
    return -1;
  }
  int status = 0;
  pid_t waited;
  // A signal handled by this process can interrupt the wait; without the retry the child would be
  // left unreaped.
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) {
    seterror(error, "cannot wait for " + argv[0] + ": " + std::strerror(errno));
    return -1;
  }
  if (WIFEXITED(status)) {
    // The status lies in 0..255, so it cannot be confused with the -1 of the failures.
    const int code = WEXITSTATUS(status);
    if (code != 0) seterror(error, argv[0] + " ended with status " + std::to_string(code));
    return code;
  }
  if (WIFSIGNALED(status)) {
    seterror(error, argv[0] + " was ended by signal " + std::to_string(WTERMSIG(status)));
    return -1;
  }
  seterror(error, argv[0] + " ended abnormally");
  return -1;
}

// Scans once, collecting pieces in word until a blank outside quotes ends it: a"b c"'d' gives the
// single word ab cd. On failure, words keeps those completed before the open quote.
bool splitcommandline(const std::string& line, std::vector<std::string>& words,
                      std::string* error) {
  words.clear();
  std::string word;
  bool inword = false;  // a word has begun (possibly empty, as in "")
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    const char c = line[i];
    if (isblank(c)) {
      if (inword) words.push_back(word);
      word.clear();
      inword = false;
      ++i;
    } else if (c == '\'') {
      const std::size_t end = line.find('\'', i + 1);
      if (end == std::string::npos) {
        seterror(error, "unterminated single quote in the command line");
        return false;
      }
      word.append(line, i + 1, end - i - 1);
      inword = true;
      i = end + 1;
    } else if (c == '"') {
      ++i;
      bool closed = false;
      while (i < n) {
        const char d = line[i];
        if (d == '"') {
          closed = true;
          ++i;
          break;
        }
        // Before any other character the backslash falls through and is kept as text.
        if (d == '\\' && i + 1 < n) {
          const char e = line[i + 1];
          if (e == '$' || e == '`' || e == '"' || e == '\\') {
            word += e;
            i += 2;
            continue;
          }
          if (e == '\n') {
            i += 2;
            continue;
          }
        }
        word += d;
        ++i;
      }
      if (!closed) {
        seterror(error, "unterminated double quote in the command line");
        return false;
      }
      inword = true;
    } else if (c == '\\') {
      if (i + 1 < n) {
        // An escaped line break vanishes without starting or ending a word, so a piece before it
        // joins the piece after it.
        if (line[i + 1] != '\n') {
          word += line[i + 1];
          inword = true;
        }
        i += 2;
      } else {
        word += c;  // a trailing backslash stays as it is
        inword = true;
        ++i;
      }
    } else {
      word += c;
      inword = true;
      ++i;
    }
  }
  if (inword) words.push_back(word);
  return true;
}

bool configuredcommandargs(const std::string& commandline, const std::string& file,
                           std::vector<std::string>& argv, std::string* error) {
  if (!splitcommandline(commandline, argv, error)) return false;
  if (argv.empty()) {
    seterror(error, "the command line is empty");
    return false;
  }
  // With the file -a.ps, the line lpr -P "my printer" %s becomes lpr, -P, my printer, ./-a.ps.
  const std::string argument = !file.empty() && file[0] == '-' ? "./" + file : file;
  bool placed = false;
  // Starts at 1 so that the program name is never replaced. Only whole words match: --in=%s stays
  // as it is and the file is appended.
  for (std::size_t k = 1; k < argv.size(); ++k) {
    if (isplaceholder(argv[k])) {
      argv[k] = argument;
      placed = true;
    }
  }
  if (!placed) argv.push_back(argument);
  return true;
}

int runconfiguredcommand(const std::string& commandline, const std::string& file,
                         std::string* error) {
  std::vector<std::string> argv;
  if (!configuredcommandargs(commandline, file, argv, error)) return -1;
  return runprocess(argv, error);
}

}  // namespace platform
