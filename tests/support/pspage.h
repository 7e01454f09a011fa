// Our own reader of the PostScript pages the program writes: what each image of a sheet
// draws, in the window's pixels that the image's "translate" and "scale" map onto the
// paper. It knows the page's own operators (m l n c fill o s sg rgb lw sd sf sw show, and
// the image set-up translate, scale, rotate) and nothing else; the sheet's title, date and
// frames before the first image are image 0's, in page points.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace vktest {

struct PagePaint {
  double grey = 0;         // the grey level set (0 black, 1 white), or -1 for a colour
  double rgb[3] = {0, 0, 0};
  bool operator==(const PagePaint& o) const {
    return grey == o.grey && rgb[0] == o.rgb[0] && rgb[1] == o.rgb[1] && rgb[2] == o.rgb[2];
  }
  bool white() const { return grey >= 0.995; }
  bool black() const { return grey >= 0 && grey <= 0.005; }
};

struct PagePath {
  std::vector<double> x, y;
  bool filled = false;
  bool closed = false;
  PagePaint paint;
  double width = 1;
};

struct PageText {
  std::string text;
  double x = 0, y = 0;  // the place of the text: its start (left), middle (centred) or end (right)
  int alignment = 0;    // 0 left, 1 centred, 2 right
  double size = 0;      // of the font in the image's units
};

struct PageImage {
  double tx = 0, ty = 0, scale = 1;
  std::vector<PagePath> fills, strokes;
  std::vector<PageText> texts;
};

// The images of a page: [0] what comes before the first image set-up.
inline std::vector<PageImage> readpage(const std::string& page) {
  std::vector<PageImage> images(1);
  std::vector<double> numbers;
  PagePaint paint;
  double width = 1, size = 0;
  PagePath path;
  bool inpath = false;
  std::string text;
  bool havetext = false, measured = false, halved = false;
  auto image = [&]() -> PageImage& { return images.back(); };
  auto endpath = [&](bool filled) {
    path.filled = filled;
    path.paint = paint;
    path.width = width;
    if (!path.x.empty()) (filled ? image().fills : image().strokes).push_back(path);
    path = PagePath{};
    inpath = false;
  };
  size_t i = 0;
  const size_t n = page.size();
  while (i < n) {
    const char ch = page[i];
    if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
      ++i;
      continue;
    }
    if (ch == '%') {  // a comment to the end of its line
      while (i < n && page[i] != '\n') ++i;
      continue;
    }
    if (ch == '(') {
      text.clear();
      int depth = 1;
      for (++i; i < n && depth > 0; ++i) {
        char c = page[i];
        if (c == '\\' && i + 1 < n) {
          c = page[++i];
          text += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
          continue;
        }
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) break;
        text += c;
      }
      ++i;
      havetext = true;
      measured = halved = false;
      numbers.clear();
      continue;
    }
    size_t end = i;
    while (end < n && page[end] != ' ' && page[end] != '\n' && page[end] != '\r' && page[end] != '\t') ++end;
    const std::string word = page.substr(i, end - i);
    i = end;
    char* stop = nullptr;
    const double v = std::strtod(word.c_str(), &stop);
    if (!word.empty() && stop != nullptr && *stop == '\0' && word != "-" && word != ".") {
      numbers.push_back(v);
      continue;
    }
    auto last = [&](size_t k) { return numbers.size() > k ? numbers[numbers.size() - 1 - k] : 0.0; };
    if (word == "n") {
      path = PagePath{};
      inpath = true;
    } else if (word == "m") {
      if (havetext) {
        PageText t{text, last(1), last(0), measured ? (halved ? 1 : 2) : 0, size};
        image().texts.push_back(t);
        havetext = false;
      } else if (inpath) {
        path.x.push_back(last(1));
        path.y.push_back(last(0));
      }
    } else if (word == "l") {
      if (inpath) {
        path.x.push_back(last(1));
        path.y.push_back(last(0));
      }
    } else if (word == "c") {
      path.closed = true;
    } else if (word == "fill") {
      endpath(true);
    } else if (word == "o") {
      if (inpath) endpath(false);
    } else if (word == "s") {
      paint = PagePaint{};
    } else if (word == "sg") {
      paint = PagePaint{};
      paint.grey = last(0);
    } else if (word == "rgb") {
      paint = PagePaint{};
      paint.grey = -1;
      paint.rgb[0] = last(2);
      paint.rgb[1] = last(1);
      paint.rgb[2] = last(0);
    } else if (word == "lw") {
      width = last(0);
    } else if (word == "sf") {
      size = last(0);
    } else if (word == "sw") {
      measured = true;
    } else if (word == "div") {
      halved = true;
    } else if (word == "translate") {
      images.emplace_back();
      image().tx = last(1);
      image().ty = last(0);
    } else if (word == "scale") {
      image().scale = last(0);
    }
    if (word != "sw" && word != "div" && word != "exch" && word != "sub") numbers.clear();
  }
  return images;
}

// The images of a page that hold something (image 0, the sheet's own, left out).
inline std::vector<PageImage> drawnimages(const std::string& page) {
  std::vector<PageImage> all = readpage(page), drawn;
  for (size_t k = 1; k < all.size(); ++k)
    if (!all[k].fills.empty() || !all[k].strokes.empty() || !all[k].texts.empty()) drawn.push_back(all[k]);
  return drawn;
}

}  // namespace vktest
