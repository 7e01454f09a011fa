#include "cpprout/model/splines.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "cpprout/model/leafroutines.h"

namespace {

constexpr int32_t kMaxSystemRows = 200;
constexpr int32_t kMaxClosedPoints = 196;
constexpr int32_t kSamplesPerSegment = 5;

const float* at(const float* list, int32_t k) { return list + 3 * static_cast<std::size_t>(k); }
float* at(float* list, int32_t k) { return list + 3 * static_cast<std::size_t>(k); }

double chord(const float* p, const float* q) {
  const double dx = double(q[0]) - p[0], dy = double(q[1]) - p[1], dz = double(q[2]) - p[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Derivatives of the open spline through (s[k], x[k]), k = 0..N - 1. Returns the failure
// flag.
int32_t opensplinederivatives(const std::vector<double>& s, const std::vector<double>& x,
                              std::vector<double>& d) {
  const int32_t n = static_cast<int32_t>(s.size());
  d.assign(n, 0.0);
  if (n < 2) return 0;
  const double f = std::max((s[n - 1] - s[0]) / 10000.0, 0.000001);
  bool tooclose = false;
  if (n <= kMaxSystemRows)
    for (int32_t k = 0; k + 1 < n; ++k)
      if (!(s[k + 1] - s[k] > f)) tooclose = true;
  if (n > kMaxSystemRows || tooclose) {
    auto slope = [&](int32_t k) {
      double h = s[k + 1] - s[k];
      if (!(std::fabs(h) >= f)) h = 1.0;
      return (x[k + 1] - x[k]) / h;
    };
    for (int32_t k = 0; k + 1 < n; ++k) d[k] = slope(k);
    d[n - 1] = slope(n - 2);
    return tooclose ? 1 : 0;
  }
  // Tridiagonal rows a D(k-1) + b Dk + c D(k+1) = r, zero second derivative at both ends.
  std::vector<double> a(n, 0.0), b(n, 0.0), c(n, 0.0), r(n, 0.0);
  const double h0 = s[1] - s[0];
  b[0] = 4 * h0;
  c[0] = 2 * h0;
  r[0] = 6 * (x[1] - x[0]);
  for (int32_t k = 1; k + 1 < n; ++k) {
    const double hp = s[k] - s[k - 1], hk = s[k + 1] - s[k];
    a[k] = 2 / hp;
    b[k] = 4 * (1 / hp + 1 / hk);
    c[k] = 2 / hk;
    r[k] = 6 * ((x[k + 1] - x[k]) / (hk * hk) + (x[k] - x[k - 1]) / (hp * hp));
  }
  const double hl = s[n - 1] - s[n - 2];
  a[n - 1] = 2 * hl;
  b[n - 1] = 4 * hl;
  r[n - 1] = 6 * (x[n - 1] - x[n - 2]);
  for (int32_t k = 1; k < n; ++k) {
    const double m = a[k] / b[k - 1];
    b[k] -= m * c[k - 1];
    r[k] -= m * r[k - 1];
  }
  d[n - 1] = r[n - 1] / b[n - 1];
  for (int32_t k = n - 2; k >= 0; --k) d[k] = (r[k] - c[k] * d[k + 1]) / b[k];
  return 0;
}

// Lexicographic order of two points: the chain is computed from its smaller end.
bool before(const float* p, const float* q) {
  if (p[0] != q[0]) return p[0] < q[0];
  if (p[1] != q[1]) return p[1] < q[1];
  return p[2] < q[2];
}

}  // namespace

int32_t spline_setup(double* table, int32_t n, int32_t kind, int32_t columnorder) {
  if (n < 1) return 0;
  const int32_t sc = columnorder == 0 ? 0 : 1, vc = 1 - sc;
  auto sof = [&](int32_t k) { return table[3 * k + sc]; };
  auto xof = [&](int32_t k) { return table[3 * k + vc]; };
  const bool closed = kind == 5 && n >= 3 && n <= kMaxClosedPoints &&
                      std::fabs(xof(1) - xof(n)) <= 0.00001;
  std::vector<double> s, x, d;
  s.reserve(n + 4);
  x.reserve(n + 4);
  if (closed) {
    const double period = sof(n) - sof(1);
    s.push_back(sof(n - 2) - period);
    x.push_back(xof(n - 2));
    s.push_back(sof(n - 1) - period);
    x.push_back(xof(n - 1));
  }
  for (int32_t k = 1; k <= n; ++k) {
    s.push_back(sof(k));
    x.push_back(xof(k));
  }
  if (closed) {
    s.push_back(sof(n) + (sof(2) - sof(1)));
    x.push_back(xof(2));
    s.push_back(sof(n) + (sof(3) - sof(1)));
    x.push_back(xof(3));
  }
  const int32_t fail = opensplinederivatives(s, x, d);
  const int32_t first = closed ? 2 : 0;
  for (int32_t k = 1; k <= n; ++k) table[3 * k + 2] = d[first + k - 1];
  return fail;
}

void splinetangents(const float* points, float* tangents, int32_t n, int32_t& status,
                    int32_t closedflag) {
  status = 0;
  if (n < 2) {
    status = -1;
    return;
  }
  std::vector<double> table(3 * static_cast<std::size_t>(n + 1), 0.0);
  table[3] = 0.0;
  for (int32_t k = 2; k <= n; ++k) {
    const double c = chord(at(points, k - 1), at(points, k));
    if (!(c > 0)) {
      status = -1;
      return;
    }
    table[3 * k] = table[3 * (k - 1)] + c;
  }
  const int32_t kind = closedflag < 1 ? 4 : 5;
  int32_t fail = 0;
  for (int32_t q = 0; q < 3; ++q) {
    for (int32_t k = 1; k <= n; ++k) table[3 * k + 1] = at(points, k)[q];
    fail |= spline_setup(table.data(), n, kind, 0);
    for (int32_t k = 1; k <= n; ++k) at(tangents, k)[q] = static_cast<float>(table[3 * k + 2]);
  }
  if (fail) status = -1;
}

void samplespline(const float* points, float* tangents, int32_t n, float* samples,
                  int32_t inner, int32_t& status, int32_t closedflag) {
  splinetangents(points, tangents, n, status, closedflag);
  if (status != 0) return;
  inner = std::max(inner, 0);
  int32_t o = 0;
  for (int32_t k = 1; k < n; ++k) {
    const float* p = at(points, k);
    std::copy(p, p + 3, at(samples, ++o));
    hermitepoints(points, tangents, k, at(samples, o), inner, 0.0f);
    o += inner;
  }
  const float* last = at(points, n);
  std::copy(last, last + 3, at(samples, ++o));
}

void hermitepoints(const float* points, const float* tangents, int32_t segment, float* out,
                   int32_t g, float tau) {
  const float* p0 = at(points, segment);
  const float* p1 = at(points, segment + 1);
  const float* t0 = at(tangents, segment);
  const float* t1 = at(tangents, segment + 1);
  const double c = chord(p0, p1);
  const int32_t count = g > 0 ? g : 1;
  for (int32_t j = 1; j <= count; ++j) {
    const double t = g > 0 ? double(j) / (g + 1) : double(tau);
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 1 - 3 * t2 + 2 * t3, h10 = t3 - 2 * t2 + t, h01 = 3 * t2 - 2 * t3,
                 h11 = t3 - t2;
    float* o = at(out, j);
    for (int32_t q = 0; q < 3; ++q)
      o[q] = static_cast<float>(p0[q] * h00 + c * t0[q] * h10 + p1[q] * h01 + c * t1[q] * h11);
  }
}

void gradedcurveparameters(int32_t m, int32_t mode, float ratio, double* t) {
  if (m < 1) return;
  double a = ratio;
  if (!(a >= 1e-7)) a = 1.0;
  double step, sum = 0;
  if (mode == kGeometricSeries) {
    step = std::fabs(a - 1) < 1e-9 ? 1.0 / (m + 1) : (a - 1) / (std::pow(a, m + 1) - 1);
    for (int32_t k = 1; k <= m; ++k, step *= a) t[k] = (sum += step);
  } else {
    const double d = 2.0 / ((m + 1) * (a + 1));
    for (int32_t k = 1; k <= m; ++k) t[k] = (sum += d + (k - 1) * (a - 1) * d / m);
  }
}

int32_t pointsonspline(const float* points, int32_t n, float* out, int32_t m, int32_t mode,
                       float ratio, int32_t endflag) {
  if (m < 1) return 0;
  if (n < 2) return -1;
  std::vector<double> t(static_cast<std::size_t>(m) + 1, 0.0);
  if (mode == kGivenParameters)
    for (int32_t k = 1; k <= m; ++k) t[k] = at(out, k)[0];
  else
    gradedcurveparameters(m, mode, ratio, t.data());
  // The chain from its smaller end.
  const bool reversed = before(at(points, n), at(points, 1));
  std::vector<float> chain(3 * static_cast<std::size_t>(n + 1), 0.0f);
  for (int32_t k = 1; k <= n; ++k) {
    const float* p = at(points, reversed ? n + 1 - k : k);
    std::copy(p, p + 3, at(chain.data(), k));
  }
  const int32_t per = kSamplesPerSegment + 1;
  const int32_t nsamples = (n - 1) * per + 1;
  std::vector<float> tangents(3 * static_cast<std::size_t>(n + 1), 0.0f);
  std::vector<float> samples(3 * static_cast<std::size_t>(nsamples + 1), 0.0f);
  int32_t status = 0;
  samplespline(chain.data(), tangents.data(), n, samples.data(), kSamplesPerSegment, status,
               endflag - 1);
  if (status != 0) return -1;
  std::vector<double> v(static_cast<std::size_t>(nsamples) + 1, 0.0);
  for (int32_t j = 2; j <= nsamples; ++j)
    v[j] = v[j - 1] + chord(at(samples.data(), j - 1), at(samples.data(), j));
  const double total = v[nsamples];
  if (!(total > 0)) return -1;
  for (int32_t j = 2; j < nsamples; ++j) v[j] /= total;
  v[nsamples] = 1.0;
  for (int32_t k = 1; k <= m; ++k) {
    const double c = reversed ? 1.0 - t[k] : t[k];
    float* o = at(out, k);
    if (c >= 1.0 || c <= 0.0) {
      const float* e = at(chain.data(), c >= 1.0 ? n : 1);
      std::copy(e, e + 3, o);
      continue;
    }
    // Sample interval [v(j), v(j + 1)) holding c.
    const int32_t j = static_cast<int32_t>(std::upper_bound(v.begin() + 1, v.end(), c) -
                                           v.begin()) - 1;
    const double width = v[j + 1] - v[j];
    const double h = width < 0.00001 ? 0.0 : (c - v[j]) / width;
    const int32_t segment = (j - 1) / per + 1;
    const int32_t within = (j - 1) % per;
    hermitepoints(chain.data(), tangents.data(), segment, o - 3, 0,
                  static_cast<float>((within + h) / per));
  }
  return 0;
}

bool arcthrough(const float* a, const float* b, const float* mid, ArcGeometry& arc) {
  arc = ArcGeometry{};
  float coords[12] = {};
  std::copy(a, a + 3, coords + 3);
  std::copy(b, b + 3, coords + 6);
  std::copy(mid, mid + 3, coords + 9);
  float tangents[6] = {}, circle[5] = {};
  Circle3Points through{.coords = coords, .i1 = 1, .i2 = 2, .i3 = 3, .tolerance = 0.0001f,
                        .level = 2, .circle = circle, .tangents = tangents};
  circle3points(through);
  const float radius = through.radius;
  if (!(radius > 0) || !(std::fabs(circle[3]) > 0.0001f)) return false;
  std::copy(circle, circle + 3, arc.centre);
  arc.angle = circle[3];
  arc.radius = radius;
  std::copy(tangents, tangents + 3, arc.tangent);
  return true;
}

void arcpoints(const float* a, const float* b, float* mid, float* out, int32_t& count,
               int32_t wanted, int32_t mode) {
  ArcGeometry arc;
  if (arcthrough(a, b, mid, arc)) {
    std::copy(arc.centre, arc.centre + 3, mid);
    const double angle = std::fabs(arc.angle);
    if (mode == 1 || mode == 3) {
      count = std::max(wanted, 2);
    } else {
      const int32_t r = static_cast<int32_t>(angle / 0.017);
      count = std::max(std::min(r, wanted), 5);
    }
    double u[3];
    const double ru = chord(arc.centre, a);
    for (int32_t q = 0; q < 3; ++q) u[q] = (double(a[q]) - arc.centre[q]) / ru;
    const double step = angle / (count - 1);
    for (int32_t k = 0; k < count; ++k) {
      float* o = at(out, k + 1);
      if (k == 0 || k == count - 1) {
        const float* e = k == 0 ? a : b;
        std::copy(e, e + 3, o);
        continue;
      }
      const double phi = k * step;
      for (int32_t q = 0; q < 3; ++q)
        o[q] = static_cast<float>(arc.centre[q] +
                                  arc.radius * (std::cos(phi) * u[q] +
                                                std::sin(phi) * arc.tangent[q]));
    }
    return;
  }
  count = mode == 2 ? 2 : mode == 1 ? std::max(wanted, 2) : 3;
  for (int32_t k = 0; k < count; ++k) {
    const double f = double(k) / (count - 1);
    float* o = at(out, k + 1);
    for (int32_t q = 0; q < 3; ++q) o[q] = static_cast<float>(a[q] + f * (double(b[q]) - a[q]));
  }
  std::copy(a, a + 3, at(out, 1));
  std::copy(b, b + 3, at(out, count));
}

int32_t midside_on_curve(const float* points, int32_t n, float* out, int32_t m, float ratio) {
  if (m < 1) return 0;
  if (n > 2) return pointsonspline(points, n, out, m, kArithmeticSeries, ratio, 1);
  if (n < 1) return -1;
  const float* p1 = at(points, 1);
  const float* p2 = at(points, n < 2 ? 1 : 2);
  std::vector<double> t(static_cast<std::size_t>(m) + 1, 0.0);
  if (ratio > 0.001f && std::fabs(ratio - 1.0f) >= 0.05f)
    gradedcurveparameters(m, kArithmeticSeries, ratio, t.data());
  else
    for (int32_t k = 1; k <= m; ++k) t[k] = double(k) / (m + 1);
  for (int32_t k = 1; k <= m; ++k)
    for (int32_t q = 0; q < 3; ++q)
      at(out, k)[q] = static_cast<float>(p1[q] + t[k] * (double(p2[q]) - p1[q]));
  return 0;
}
