#include "game/combat/boat_ai/turret_turn.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "game/combat/weapons/aim.hpp"

namespace {

constexpr float kAimedDot = 0.9f;

// Four lanes of floats, and masks of all ones or all zeros per lane. Every step below is
// the scalar step of LookRotation, SlerpClamped, glm::normalize and the aim test, in the
// same order, so that each lane rounds exactly as one turret turned alone.
using F4 = float __attribute__((vector_size(16)));
using M4 = int32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4;

F4 Splat(float value) { return F4{value, value, value, value}; }
F4 Select(M4 mask, F4 yes, F4 no) {
  return std::bit_cast<F4>((std::bit_cast<M4>(yes) & mask) | (std::bit_cast<M4>(no) & ~mask));
}
// -v where the mask is set, v elsewhere: a flip of the sign bit is an exact negation.
F4 NegateWhere(M4 mask, F4 v) {
  return std::bit_cast<F4>(std::bit_cast<M4>(v) ^ (mask & std::bit_cast<M4>(Splat(-0.0f))));
}
// v where the mask is set, +0 elsewhere.
F4 KeepWhere(M4 mask, F4 v) { return std::bit_cast<F4>(std::bit_cast<M4>(v) & mask); }
F4 Abs(F4 v) { return std::bit_cast<F4>(std::bit_cast<M4>(v) & M4{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff}); }
// One bit per lane, lane 0 lowest.
int Bits(M4 mask) {
#if defined(__SSE__)
  return _mm_movemask_ps(std::bit_cast<__m128>(mask));
#else
  int bits = 0;
  for (int k = 0; k < kLanes; ++k) bits |= (mask[k] != 0) << k;
  return bits;
#endif
}
bool Any(M4 mask) { return Bits(mask) != 0; }
F4 Sqrt(F4 v) {
#if defined(__SSE__)
  return std::bit_cast<F4>(_mm_sqrt_ps(std::bit_cast<__m128>(v)));
#else
  for (int k = 0; k < kLanes; ++k) v[k] = std::sqrt(v[k]);
  return v;
#endif
}

struct Quat4 {
  F4 w, x, y, z;
};
struct Vec4x3 {
  F4 x, y, z;
};

// glm's quaternion product.
Quat4 Multiply(const Quat4& p, const Quat4& q) {
  return {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
          p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x};
}
F4 Dot(const Quat4& a, const Quat4& b) { return (a.w * b.w + a.x * b.x) + (a.y * b.y + a.z * b.z); }
F4 Dot(const Vec4x3& a, const Vec4x3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec4x3 Cross(const Vec4x3& a, const Vec4x3& b) {
  return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}
// glm's rotation of a vector by a unit quaternion.
Vec4x3 Rotate(const Quat4& q, const Vec4x3& v) {
  const Vec4x3 axis{q.x, q.y, q.z};
  const Vec4x3 uv = Cross(axis, v);
  const Vec4x3 uuv = Cross(axis, uv);
  return {v.x + (uv.x * q.w + uuv.x) * 2.0f, v.y + (uv.y * q.w + uuv.y) * 2.0f, v.z + (uv.z * q.w + uuv.z) * 2.0f};
}

// A 4 x 4 transpose: four rows of lanes become four columns.
void Transpose(F4& a, F4& b, F4& c, F4& d) {
#if defined(__SSE__)
  __m128 r0 = std::bit_cast<__m128>(a), r1 = std::bit_cast<__m128>(b), r2 = std::bit_cast<__m128>(c),
         r3 = std::bit_cast<__m128>(d);
  _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
  a = std::bit_cast<F4>(r0), b = std::bit_cast<F4>(r1), c = std::bit_cast<F4>(r2), d = std::bit_cast<F4>(r3);
#else
  const F4 rows[4] = {a, b, c, d};
  F4* columns[4] = {&a, &b, &c, &d};
  for (int i = 0; i < kLanes; ++i)
    for (int k = 0; k < kLanes; ++k) (*columns[i])[k] = rows[k][i];
#endif
}

// A turn is twenty floats, five rows of four lanes; glm keeps rotations as x, y, z, w.
static_assert(sizeof(TurretTurn) == 20 * sizeof(float) && offsetof(TurretTurn, parent_position) == 3 * sizeof(float) &&
              offsetof(TurretTurn, parent) == 6 * sizeof(float) &&
              offsetof(TurretTurn, local_position) == 10 * sizeof(float) &&
              offsetof(TurretTurn, local) == 13 * sizeof(float) && offsetof(TurretTurn, fraction) == 17 * sizeof(float));
static_assert(offsetof(engine::Quat, x) == 0 && offsetof(engine::Quat, w) == 3 * sizeof(float));

struct Lanes {
  Vec4x3 target, parent_position;
  Quat4 parent;
  Vec4x3 local_position;
  Quat4 local;
  F4 fraction;
};

// Lanes past the end of the turns repeat the last one; their results are not stored.
Lanes Load(std::span<const TurretTurn> turns, size_t first) {
  constexpr int kRows = 5;
  F4 r[kLanes][kRows];
  for (int k = 0; k < kLanes; ++k)
    std::memcpy(r[k], &turns[std::min(first + size_t(k), turns.size() - 1)], sizeof(TurretTurn));
  // After the transposes r[k][row] holds float 4 * row + k of every lane.
  for (int row = 0; row < kRows; ++row) Transpose(r[0][row], r[1][row], r[2][row], r[3][row]);
  return {{r[0][0], r[1][0], r[2][0]},           {r[3][0], r[0][1], r[1][1]},
          {r[1][2], r[2][1], r[3][1], r[0][2]},  {r[2][2], r[3][2], r[0][3]},
          {r[0][4], r[1][3], r[2][3], r[3][3]},  r[1][4]};
}

struct Turned4 {
  Quat4 local;
  M4 aimed;
  M4 unusual;  // lanes the common path does not cover: they take TurnTurret
};

Turned4 TurnLanes(const Lanes& in) {
  const F4 zero = Splat(0.0f), one = Splat(1.0f);
  const Vec4x3 offset = Rotate(in.parent, in.local_position);
  const Vec4x3 d{in.target.x - (in.parent_position.x + offset.x), in.target.y - (in.parent_position.y + offset.y),
                 in.target.z - (in.parent_position.z + offset.z)};

  // LookRotation's common case: a direction neither zero nor vertical.
  const F4 length2 = Dot(d, d);
  const F4 horizontal = Sqrt(d.x * d.x + d.z * d.z);
  const F4 length = Sqrt(length2);
  M4 unusual = (length2 < 1e-12f) | (horizontal < 1e-4f * length);
  const M4 ahead = d.z >= zero;
  const F4 sign = NegateWhere(d.x < zero, one);
  const F4 yaw_c = Select(ahead, horizontal + d.z, sign * d.x);
  const F4 yaw_s = Select(ahead, d.x, sign * (horizontal - d.z));
  const F4 pitch_c = length + horizontal, pitch_s = -d.y;
  const F4 scale = one / Sqrt((yaw_c * yaw_c + yaw_s * yaw_s) * (pitch_c * pitch_c + pitch_s * pitch_s));
  const F4 cy = yaw_c * scale, sy = yaw_s * scale;
  const Quat4 look{cy * pitch_c, cy * pitch_s, sy * pitch_c, -sy * pitch_s};
  const Quat4 parent_inverse{in.parent.w, -in.parent.x, -in.parent.y, -in.parent.z};
  Quat4 wanted = Multiply(parent_inverse, look);

  // SlerpClamped's common case: an arc within 60 degrees, by the series.
  const F4 t = Select(in.fraction < zero, zero, Select(one < in.fraction, one, in.fraction));
  F4 x = Dot(in.local, wanted);
  const M4 behind = x < zero;
  wanted = {NegateWhere(behind, wanted.w), NegateWhere(behind, wanted.x), NegateWhere(behind, wanted.y),
            NegateWhere(behind, wanted.z)};
  x = NegateWhere(behind, x);
  unusual |= x < 0.5f;
  const F4 d1 = x - 1.0f, s = 1.0f - t;
  const F4 s2 = s * s, t2 = t * t;
  F4 term_from = s, term_to = t, from = s, to = t;
  // A lane stops adding where SlerpSeries would break; its terms are zeroed from then on.
  M4 adding = ~M4{};
  for (int i = 1; i <= kSlerpSeriesTerms && Any(adding); ++i) {
    const F4 scale_i = kSlerpSeriesInverse[i] * d1;
    const float i2 = float(i * i);
    term_from *= (s2 - i2) * scale_i;
    term_to *= (t2 - i2) * scale_i;
    term_from = KeepWhere(adding, term_from);
    term_to = KeepWhere(adding, term_to);
    from += term_from;
    to += term_to;
    adding &= ~(Abs(term_from) + Abs(term_to) < kSlerpSeriesNegligible);
  }
  const Quat4 slerped{in.local.w * from + wanted.w * to, in.local.x * from + wanted.x * to,
                      in.local.y * from + wanted.y * to, in.local.z * from + wanted.z * to};

  // glm::normalize, then the aim test of the new forward axis.
  const F4 norm = Sqrt(Dot(slerped, slerped));
  unusual |= norm <= zero;
  const F4 inverse_norm = one / norm;
  const Quat4 q{slerped.w * inverse_norm, slerped.x * inverse_norm, slerped.y * inverse_norm,
                slerped.z * inverse_norm};
  const Vec4x3 axis{2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
  const F4 along = Dot(d, Rotate(in.parent, axis));
  const M4 aimed = (along > zero) & (along * along > kAimedDot * kAimedDot * length2);
  return {q, aimed, unusual};
}

}  // namespace

TurretTurned TurnTurret(const TurretTurn& turn) {
  const engine::Vec3 to_target = turn.target - (turn.parent_position + turn.parent * turn.local_position);
  const engine::Quat wanted = glm::conjugate(turn.parent) * LookRotation(to_target);
  const engine::Quat local = glm::normalize(SlerpClamped(turn.local, wanted, turn.fraction));
  const engine::Vec3 forward = turn.parent * ForwardAxis(local);
  // dot(unit direction, forward) > 0.9, without the square root.
  const float along = glm::dot(to_target, forward);
  const bool aimed = along > 0.0f && along * along > kAimedDot * kAimedDot * glm::dot(to_target, to_target);
  return {local, aimed};
}

// Machines with AVX2 run a build of this loop in three-operand instructions, which saves
// the register copies of the two-operand forms; the arithmetic, and so every result, is
// the same. (Sanitizer builds keep the one build.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("avx2", "default"), flatten))
#endif
void TurnTurrets(std::span<const TurretTurn> turns, std::span<TurretTurned> out) {
  for (size_t first = 0; first < turns.size(); first += kLanes) {
    Turned4 turned = TurnLanes(Load(turns, first));
    // Columns x, y, z, w become each lane's rotation as glm keeps it.
    Transpose(turned.local.x, turned.local.y, turned.local.z, turned.local.w);
    const F4 rotations[kLanes] = {turned.local.x, turned.local.y, turned.local.z, turned.local.w};
    const int unusual = Bits(turned.unusual), aimed = Bits(turned.aimed);
    const size_t count = std::min(size_t(kLanes), turns.size() - first);
    for (size_t k = 0; k < count; ++k) {
      TurretTurned& result = out[first + k];
      if (unusual >> k & 1) {
        result = TurnTurret(turns[first + k]);
        continue;
      }
      std::memcpy(&result.local, &rotations[k], sizeof result.local);
      result.aimed = aimed >> k & 1;
    }
  }
}
