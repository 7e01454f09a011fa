/*
 * Turns label text into PostScript string content, and a quoted printer setting into a command
 * with its file placeholder set apart.
 */
#include "cpprout/graphics/psformat.h"

std::string psescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
    // A raw line break becomes a backslash and a letter, so the string stays on one line.
    if (ch == '\n' || ch == '\r') {
      out += ch == '\n' ? "\\n" : "\\r";
      continue;
    }
    out += ch;
  }
  return out;
}

std::string psprintcommand(const std::string& line) {
  const std::size_t q = line.find('"');
  if (q == std::string::npos) return "";
  std::string cmd = line.substr(q + 1);
  // Without a closing quote the command runs to the end of the line, line break included.
  const std::size_t end = cmd.find('"');
  if (end != std::string::npos) cmd.resize(end);
  while (!cmd.empty() && (cmd.back() == '\n' || cmd.back() == '\r')) cmd.pop_back();
  // Only the first '%' is set apart: "lpr -r%" gives "lpr -r % ".
  const std::size_t pc = cmd.find('%');
  if (pc == std::string::npos) return "";
  // The '%' stands for the file, which the command runner passes as one argument.
  return cmd.substr(0, pc) + " % " + cmd.substr(pc + 1);
}
