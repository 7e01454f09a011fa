#include "cpprout/exchange/patranwrite.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpprout/framework/blockio.h"
#include "cpprout/framework/numberscan.h"

namespace {

// Output through one growing text buffer, written out in large blocks.
class PacketOut {
 public:
  // Writes beside name and puts the file in place on close (the old file stays until then).
  explicit PacketOut(const std::string& name) : open_(writer_.open(name)) { text_.reserve(1 << 17); }
  ~PacketOut() { close(); }
  bool opened() const { return open_; }
  void printf(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    if (n > 0) text_.append(buf, std::min(static_cast<size_t>(n), sizeof buf - 1));
    if (text_.size() >= (1 << 16)) flush();
  }
  void put(const char* s) { text_ += s; }
  void put(char c) { text_ += c; }
  // A real of the model (a float) in 16 columns, written so that it reads back as the same
  // float: fixed point with 7 decimals where that fits and gives it back, else the exponent
  // form (exp16). Every field keeps a blank before its value, so that a reader that splits
  // the values at blanks finds them as well as one that reads the columns
  // ("-1000000.0000000" would touch the field before); 7 decimals would write 3e-8 as 0.
  void fixed16(float v) {
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%16.7f", static_cast<double>(v));
    if (n > 16 || buf[0] != ' ' || !readsback(std::string_view(buf, static_cast<size_t>(std::max(n, 0))), v))
      return exp16(v);
    text_.append(buf, static_cast<size_t>(n));
  }
  // A float in the exponent form: "%.7e" with a three-digit exponent (1.0000000e+000) where
  // its 8 significant digits give the float back, else the 9 (or fewer) a float needs, which
  // fit the 15 columns beside the blank with a two-digit exponent where three do not.
  void exp16(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7e", static_cast<double>(v));
    std::string s = threedigitexponent(buf);
    if (!readsback(s, v)) s = fitted(std::string(buf, shortestexponentchars(v, buf)));
    field(s);
  }
  // A double (a material value) in 16 columns: the fewest digits that give the double back
  // where the 15 columns beside the blank hold them ("210000.0", "0.3", "7.85e-009"), else
  // the double rounded to the most digits they hold (fielddigits), the one value of the file
  // that may not be exact. Always with its point, which a Fortran reader needs.
  void real16(double v) {
    char buf[64];
    field(fitted(std::string(buf, fieldrealchars(v, 15, ExponentSpelling::letter, buf))));
  }
  // The text right-aligned in the 16 columns of its field.
  void field(const std::string& s) {
    if (s.size() < 16) text_.append(16 - s.size(), ' ');
    text_ += s;
  }
  // Whether the text reads back as the value, as the reader of the program reads a field.
  static bool readsback(std::string_view text, float v) {
    float back = 0;
    return scanfloat(text, back, RealForm::fortran) == NumberScan::ok && back == v;
  }
  // An exponent of three digits ("e+000"), the form of the format.
  static std::string threedigitexponent(const std::string& text) {
    const size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 2 >= text.size()) return text;
    const std::string digits = text.substr(e + 2);
    if (digits.size() >= 3) return text;
    return text.substr(0, e + 2) + std::string(3 - digits.size(), '0') + digits;
  }
  // Three exponent digits where the 15 columns hold them, else as few as the text has.
  static std::string fitted(const std::string& text) {
    const std::string three = threedigitexponent(text);
    return three.size() <= 15 ? three : text;
  }

  bool close() {
    if (!open_) return false;
    flush();
    open_ = false;
    ok_ = writer_.commit();
    return ok_;
  }

 private:
  void flush() {
    if (open_ && !text_.empty()) writer_.bytes(text_.data(), text_.size());
    text_.clear();
  }
  SafeFileWriter writer_;
  bool open_ = false;
  std::string text_;
  bool ok_ = true;
};

// Values in 16 columns, a line end behind every fifth and behind the last.
template <class Value, class Put>
void valuelines(PacketOut& out, const Value* v, int32_t n, Put put) {
  for (int32_t k = 0; k < n; ++k) {
    put(v[k]);
    if ((k + 1) % 5 == 0 || k + 1 == n) out.put('\n');
  }
}

// Mask of count characters: character i is "1" when the digit i occurs in digits.
std::string digitmask(int32_t digits, int count) {
  std::string mask(static_cast<size_t>(count), '0');
  for (int64_t d = std::llabs(static_cast<int64_t>(digits)); d > 0; d /= 10) {
    const int64_t i = d % 10;
    if (i >= 1 && i <= count) mask[static_cast<size_t>(i - 1)] = '1';
  }
  return mask;
}

std::string siblingname(const std::string& name, const char* ext) {
  const size_t dot = name.find_last_of('.');
  const size_t slash = name.find_last_of("/\\");
  const bool hasext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasext ? name.substr(0, dot) : name) + ext;
}

std::string titleof(const std::string& structname) {
  const size_t dot = structname.find_last_of('.');
  if (dot != std::string::npos && structname.size() - dot <= 4) return structname.substr(0, dot);
  return structname;
}

bool unitvector(float* v) {
  const double len = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                               static_cast<double>(v[2]) * v[2]);
  if (!(len >= 1e-5)) return false;
  for (int k = 0; k < 3; ++k) v[k] = static_cast<float>(v[k] / len);
  return true;
}

void cross(const float* a, const float* b, float* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void nodepackets(PacketOut& out, const TransferRecord& rec) {
  for (const TransferNode& n : rec.nodes) {
    out.printf(" 1%8d%8d%8d\n", n.id, 0, 2);
    for (int k = 0; k < 3; ++k) out.fixed16(n.xyz[k]);
    out.put('\n');
    const char type = n.type == 0 ? 'G' : n.type;
    out.printf("%1d%c%8d%8d%8d  %6s\n", 0, type, n.freed, 0, n.system, digitmask(n.dofs, 6).c_str());
  }
}

void elementpackets(PacketOut& out, const TransferRecord& rec) {
  const int32_t nodecount = static_cast<int32_t>(rec.nodes.size());
  for (const TransferElement& e : rec.elements) {
    if (e.shape == 0) continue;  // a type the record does not carry: refused before
    const int32_t n = std::clamp(e.nodecount, 0, kTransferNodeSlots);
    const int32_t d = 0;  // no data values are carried
    const int32_t kc = (n + 9) / 10 + (d + 4) / 5 + 1;
    int32_t orient = 0;
    float vec[3] = {0, 0, 0};
    if (e.shape == 2 && n >= 3 && e.nodes[2] >= 1 && e.nodes[2] <= nodecount) {
      orient = e.nodes[2];
      std::copy_n(rec.nodes[static_cast<size_t>(orient - 1)].xyz, 3, vec);
    }
    out.printf(" 2%8d%8d%8d%8d%8d\n", e.id, e.shape, kc, d, orient);
    out.printf("%8d%8d%8d%8d", n, 0, e.property, 0);
    for (int k = 0; k < 3; ++k) out.fixed16(vec[k]);
    out.put('\n');
    for (int32_t k = 0; k < n; ++k) {
      const int32_t i = e.nodes[k];
      out.printf("%8d", i >= 1 && i <= nodecount ? rec.nodes[static_cast<size_t>(i - 1)].id : 0);
      if ((k + 1) % 10 == 0 || k + 1 == n) out.put('\n');
    }
  }
}

void framepackets(PacketOut& out, const TransferRecord& rec) {
  for (const TransferCoordSystem& c : rec.coorsystems) {
    float z[3], ca[3], y[3], x[3];
    for (int k = 0; k < 3; ++k) {
      z[k] = c.axis[k] - c.origin[k];
      ca[k] = c.plane[k] - c.origin[k];
    }
    if (!unitvector(z)) continue;
    cross(z, ca, y);
    if (!unitvector(y)) continue;
    cross(y, z, x);
    if (!unitvector(x)) continue;
    out.printf(" 5%8d%8d%8d\n", c.number, c.kind, 4);
    const float* groups[6] = {c.origin, c.axis, c.plane, x, y, z};
    int32_t k = 0;
    for (const float* g : groups)
      for (int q = 0; q < 3; ++q) {
        out.exp16(g[q]);
        ++k;
        if (k % 5 == 0 || k == 18) out.put('\n');
      }
  }
}

void propertypackets(PacketOut& out, const TransferRecord& rec) {
  for (const TransferMaterial& m : rec.materials) {
    const int32_t e = 0;  // no values beyond the 96
    out.printf(" 3%8d%8d%8d%8d\n", m.number, m.type, (e + 4) / 5 + 20, e);
    valuelines(out, m.values, 96, [&](double v) { out.real16(v); });
  }
  for (const TransferProperty& p : rec.properties) {
    const int32_t n = std::clamp(p.valuecount, 0, kTransferPropertyValues);
    out.printf(" 4%8d%8d%8d%8d%8d%8d%8d\n", p.id, p.material, (n + 4) / 5, p.family, p.nodesper, p.type, n);
    valuelines(out, p.values, n, [&](float v) { out.fixed16(v); });
  }
}

void loadpackets(PacketOut& out, const TransferRecord& rec) {
  for (const TransferElemLoad& l : rec.elemloads) {
    const int32_t n = std::clamp(l.valuecount, 0, kTransferLoadValues);
    out.printf(" 6%8d%8d%8d\n", l.element, l.loadset, (n + 4) / 5 + 1);
    out.printf("%1d%1d%1d%6s%8s%2d\n", l.choice, l.word4, l.word8, digitmask(l.icomp, 6).c_str(),
               digitmask(l.node, 8).c_str(), l.face);
    valuelines(out, l.values, n, [&](float v) { out.fixed16(v); });
  }
  for (const TransferNodeLoad& l : rec.nodeloads) {
    if (l.type != 0 && l.type != 1) continue;
    out.printf(" 7%8d%8d%8d\n", l.node, l.loadset, 2);
    out.printf("%8d%6s\n", l.system, l.type == 0 ? "111000" : "000111");
    for (int k = 0; k < 3; ++k) out.fixed16(l.comp[k]);
    out.put('\n');
  }
}

// The integers of the header lines are 8 columns wide: an ID that does not fit would shift
// every column behind it.
bool fits8(int32_t v) { return v >= -9999999 && v <= 99999999; }

bool idsfit(const TransferRecord& rec, int32_t geometryonly) {
  for (const TransferNode& n : rec.nodes)
    if (!fits8(n.id) || !fits8(n.freed) || !fits8(n.system)) return false;
  for (const TransferElement& e : rec.elements)
    if (!fits8(e.id) || !fits8(e.property)) return false;
  for (const TransferCoordSystem& c : rec.coorsystems)
    if (!fits8(c.number)) return false;
  if (geometryonly) return true;
  for (const TransferMaterial& m : rec.materials)
    if (!fits8(m.number) || !fits8(m.type)) return false;
  for (const TransferProperty& p : rec.properties)
    if (!fits8(p.id) || !fits8(p.material) || !fits8(p.type) || !fits8(p.family) || !fits8(p.nodesper)) return false;
  for (const TransferElemLoad& l : rec.elemloads)
    if (!fits8(l.element) || !fits8(l.loadset)) return false;
  for (const TransferNodeLoad& l : rec.nodeloads)
    if (!fits8(l.node) || !fits8(l.loadset) || !fits8(l.system)) return false;
  return true;
}

}  // namespace

std::string headerdate(std::time_t when) {
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm t{};
  gmtime_r(&when, &t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s %s %02d %02d:%02d:%02d %04d", days[t.tm_wday % 7], months[t.tm_mon % 12],
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900);
  return buf;
}

FileResult writepatran(const std::string& filename, const TransferRecord& rec,
                       const std::string& structname, int32_t geometryonly, int32_t separate,
                       const std::time_t* now, ElementKinds* leftout) {
  if (leftout) *leftout = ElementKinds{};
  // Packet 2 has a shape for every element the record carries; a file without the others
  // (or with an element ID of 0 or below, which no element may have) would be no model of
  // the structure: none is written. Said before an ID too large for the columns, which an
  // ID far below 0 is too.
  if (!rec.uncarried.empty()) {
    if (leftout) leaveoutuncarried(rec, *leftout);
    return FileResult::refused;
  }
  if (!idsfit(rec, geometryonly)) return FileResult::toolarge;
  PacketOut main(filename);
  if (!main.opened()) return FileResult::cannotopen;
  main.printf("25%8d%8d%8d\n", 0, 0, 1);
  main.put(titleof(structname).c_str());
  main.put('\n');
  main.printf("26%8d%8d%8d%8d%8d%8d%8d%8d\n", 0, 0, 1, rec.nodecount, rec.elemcount, rec.materialcount,
              rec.propertycount, rec.coorsyscount);
  main.put((headerdate(now ? *now : std::time(nullptr)) + "\n").c_str());
  nodepackets(main, rec);
  elementpackets(main, rec);
  framepackets(main, rec);
  if (!geometryonly) {
    if (!separate) {
      propertypackets(main, rec);
      loadpackets(main, rec);
    } else {
      PacketOut prop(siblingname(filename, ".pprop"));
      if (!prop.opened()) return main.close(), FileResult::siblingfailed;
      propertypackets(prop, rec);
      if (!prop.close()) return main.close(), FileResult::siblingfailed;
      PacketOut load(siblingname(filename, ".pload"));
      if (!load.opened()) return main.close(), FileResult::siblingfailed;
      loadpackets(load, rec);
      if (!load.close()) return main.close(), FileResult::siblingfailed;
    }
  }
  return main.close() ? FileResult::ok : FileResult::cannotwrite;
}
