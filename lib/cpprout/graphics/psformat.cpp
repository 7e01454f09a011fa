#include "cpprout/graphics/psformat.h"

#include <algorithm>

std::string psescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
    if (ch == '\n' || ch == '\r') {
      out += ch == '\n' ? "\\n" : "\\r";
      continue;
    }
    out += ch;
  }
  return out;
}

void pslayout(int32_t count, int32_t W, int32_t H, const int32_t* m, PsRect* r) {
  const int32_t left = m[0], right = m[1], top = m[2], bottom = m[3];
  const int32_t w = W - left - right;
  const int32_t h = H - top - bottom;
  const PsRect full{left, bottom, W - right, H - top};
  for (int k = 0; k < 6; ++k) r[k] = PsRect();
  count = std::clamp(count, 1, 6);
  for (int k = 0; k < count; ++k) r[k] = full;
  switch (count) {
    case 2:
      r[0].y1 = full.y0 + h / 2 - 2;
      r[1].y0 = r[0].y1 + 4;
      break;
    case 3:
    case 4:
      r[0].x1 = full.x0 + w / 2 - 2;
      r[0].y1 = full.y0 + h / 2 - 2;
      r[1].x0 = r[0].x1 + 4;
      r[1].y1 = r[0].y1;
      r[2].y0 = r[0].y1 + 4;
      if (count == 4) {
        r[2].x1 = r[0].x1;
        r[3].x0 = r[1].x0;
        r[3].y0 = r[2].y0;
      }
      break;
    case 5:
    case 6:
      r[0].x1 = full.x0 + w / 2 - 2;
      r[0].y1 = full.y0 + h / 3 - 2;
      r[1].x0 = r[0].x1 + 4;
      r[1].y1 = r[0].y1;
      r[2].y0 = r[0].y1 + 4;
      r[2].x1 = r[0].x1;
      r[2].y1 = full.y0 + 2 * h / 3 - 2;
      r[3].x0 = r[1].x0;
      r[3].y0 = r[2].y0;
      r[3].y1 = r[2].y1;
      r[4].y0 = r[2].y1 + 4;
      if (count == 6) {
        r[4].x1 = r[0].x1;
        r[5].x0 = r[1].x0;
        r[5].y0 = r[4].y0;
      }
      break;
    default:
      break;
  }
}

std::string psprintcommand(const std::string& line) {
  const std::size_t q = line.find('"');
  if (q == std::string::npos) return "";
  std::string cmd = line.substr(q + 1);
  const std::size_t end = cmd.find('"');
  if (end != std::string::npos) cmd.resize(end);
  while (!cmd.empty() && (cmd.back() == '\n' || cmd.back() == '\r')) cmd.pop_back();
  const std::size_t pc = cmd.find('%');
  if (pc == std::string::npos) return "";
  // The '%' stands for the file, which the command runner passes as one argument.
  return cmd.substr(0, pc) + " % " + cmd.substr(pc + 1);
}
