// The batch turn for one width of lanes: turret_turn.cpp includes this once with four
// lanes (SSE) and, where the compiler can target it, once more with eight (AVX2) under
// that target. TURN_LANE_BYTES is the width in bytes, TURN_LANES the namespace.
//
// Every step is the scalar step of LookRotation, SlerpClamped, glm::normalize and the aim
// test, in the same order, so that each lane rounds exactly as one turret turned alone.
// (__builtin_bit_cast, not std::bit_cast: a template made outside the target would pass
// the wide lanes the narrow way.)
namespace TURN_LANES {

using F = float __attribute__((vector_size(TURN_LANE_BYTES)));
using M = int32_t __attribute__((vector_size(TURN_LANE_BYTES)));  // all ones or all zeros per lane
constexpr int kLanes = TURN_LANE_BYTES / int(sizeof(float));

F Splat(float value) { return F{} + value; }
M SplatBits(int32_t bits) { return M{} + bits; }
F Select(M mask, F yes, F no) {
  return __builtin_bit_cast(F, (__builtin_bit_cast(M, yes) & mask) | (__builtin_bit_cast(M, no) & ~mask));
}
// -v where the mask is set, v elsewhere: a flip of the sign bit is an exact negation.
F NegateWhere(M mask, F v) { return __builtin_bit_cast(F, __builtin_bit_cast(M, v) ^ (mask & SplatBits(INT32_MIN))); }
// v where the mask is set, +0 elsewhere.
F KeepWhere(M mask, F v) { return __builtin_bit_cast(F, __builtin_bit_cast(M, v) & mask); }
F Abs(F v) { return __builtin_bit_cast(F, __builtin_bit_cast(M, v) & SplatBits(INT32_MAX)); }

#if TURN_LANE_BYTES == 32
int Bits(M mask) { return _mm256_movemask_ps(__builtin_bit_cast(__m256, mask)); }
F Sqrt(F v) { return __builtin_bit_cast(F, _mm256_sqrt_ps(__builtin_bit_cast(__m256, v))); }
#elif defined(__SSE__)
int Bits(M mask) { return _mm_movemask_ps(__builtin_bit_cast(__m128, mask)); }
F Sqrt(F v) { return __builtin_bit_cast(F, _mm_sqrt_ps(__builtin_bit_cast(__m128, v))); }
#else
int Bits(M mask) {
  int bits = 0;
  for (int k = 0; k < kLanes; ++k) bits |= (mask[k] != 0) << k;
  return bits;
}
F Sqrt(F v) {
  for (int k = 0; k < kLanes; ++k) v[k] = std::sqrt(v[k]);
  return v;
}
#endif
bool Any(M mask) { return Bits(mask) != 0; }

struct Quats {
  F w, x, y, z;
};
struct Vecs {
  F x, y, z;
};

// glm's quaternion product.
Quats Multiply(const Quats& p, const Quats& q) {
  return {p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
          p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x};
}
F Dot(const Quats& a, const Quats& b) { return (a.w * b.w + a.x * b.x) + (a.y * b.y + a.z * b.z); }
F Dot(const Vecs& a, const Vecs& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vecs Cross(const Vecs& a, const Vecs& b) {
  return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}
// glm's rotation of a vector by a unit quaternion; inline, so that its lanes stay in registers.
[[gnu::always_inline]] inline Vecs Rotate(const Quats& q, const Vecs& v) {
  const Vecs axis{q.x, q.y, q.z};
  const Vecs uv = Cross(axis, v);
  const Vecs uuv = Cross(axis, uv);
  return {v.x + (uv.x * q.w + uuv.x) * 2.0f, v.y + (uv.y * q.w + uuv.y) * 2.0f, v.z + (uv.z * q.w + uuv.z) * 2.0f};
}

struct LaneInputs {
  const TurretRows& rows;
  size_t first;
  F operator[](TurretInputRow row) const {
    F v;
    std::memcpy(&v, rows.in[row] + first, sizeof v);
    return v;
  }
  Vecs vecs(TurretInputRow x) const {
    return {(*this)[x], (*this)[TurretInputRow(x + 1)], (*this)[TurretInputRow(x + 2)]};
  }
  Quats quats(TurretInputRow w) const {
    return {(*this)[w], (*this)[TurretInputRow(w + 1)], (*this)[TurretInputRow(w + 2)], (*this)[TurretInputRow(w + 3)]};
  }
};

struct LaneResults {
  Quats local;
  M aimed;
  M unusual;  // lanes the common path does not cover: they take TurnTurret
};

// valid: the lanes that hold turns; the others' results are not used.
LaneResults TurnLanes(const LaneInputs& in, M valid) {
  const F zero = Splat(0.0f), one = Splat(1.0f);
  const Vecs target = in.vecs(kTargetX), parent_position = in.vecs(kParentPositionX);
  const Quats parent = in.quats(kParentW), local = in.quats(kLocalW);
  const Vecs offset = Rotate(parent, in.vecs(kLocalPositionX));
  const Vecs d{target.x - (parent_position.x + offset.x), target.y - (parent_position.y + offset.y),
               target.z - (parent_position.z + offset.z)};

  // LookRotation's common case: a direction neither zero nor vertical.
  const F length2 = Dot(d, d);
  const F horizontal = Sqrt(d.x * d.x + d.z * d.z);
  const F length = Sqrt(length2);
  M unusual = (length2 < 1e-12f) | (horizontal < 1e-4f * length);
  const M ahead = d.z >= zero;
  const F sign = NegateWhere(d.x < zero, one);
  const F yaw_c = Select(ahead, horizontal + d.z, sign * d.x);
  const F yaw_s = Select(ahead, d.x, sign * (horizontal - d.z));
  const F pitch_c = length + horizontal, pitch_s = -d.y;
  const F scale = one / Sqrt((yaw_c * yaw_c + yaw_s * yaw_s) * (pitch_c * pitch_c + pitch_s * pitch_s));
  const F cy = yaw_c * scale, sy = yaw_s * scale;
  const Quats look{cy * pitch_c, cy * pitch_s, sy * pitch_c, -sy * pitch_s};
  const Quats parent_inverse{parent.w, -parent.x, -parent.y, -parent.z};
  Quats wanted = Multiply(parent_inverse, look);

  // SlerpClamped's common case: an arc within 60 degrees, by the series.
  const F fraction = in[kFraction];
  const F t = Select(fraction < zero, zero, Select(one < fraction, one, fraction));
  F x = Dot(local, wanted);
  const M behind = x < zero;
  wanted = {NegateWhere(behind, wanted.w), NegateWhere(behind, wanted.x), NegateWhere(behind, wanted.y),
            NegateWhere(behind, wanted.z)};
  x = NegateWhere(behind, x);
  unusual |= x < 0.5f;
  const F d1 = x - 1.0f, s = 1.0f - t;
  const F s2 = s * s, t2 = t * t;
  F term_from = s, term_to = t, from = s, to = t;
  // A lane stops adding where SlerpSeries would break; its terms are zeroed from then on.
  // Lanes without a turn or off the common path do not keep the others waiting.
  M adding = valid & ~unusual;
  for (int i = 1; i <= kSlerpSeriesTerms && Any(adding); ++i) {
    const F scale_i = kSlerpSeriesInverse[i] * d1;
    const float i2 = float(i * i);
    term_from *= (s2 - i2) * scale_i;
    term_to *= (t2 - i2) * scale_i;
    term_from = KeepWhere(adding, term_from);
    term_to = KeepWhere(adding, term_to);
    from += term_from;
    to += term_to;
    adding &= ~(Abs(term_from) + Abs(term_to) < kSlerpSeriesNegligible);
  }
  const Quats slerped{local.w * from + wanted.w * to, local.x * from + wanted.x * to, local.y * from + wanted.y * to,
                      local.z * from + wanted.z * to};

  // glm::normalize, then the aim test of the new forward axis.
  const F norm = Sqrt(Dot(slerped, slerped));
  unusual |= norm <= zero;
  const F inverse_norm = one / norm;
  const Quats q{slerped.w * inverse_norm, slerped.x * inverse_norm, slerped.y * inverse_norm, slerped.z * inverse_norm};
  const Vecs axis{2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
                  1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
  const F along = Dot(d, Rotate(parent, axis));
  const M aimed = (along > zero) & (along * along > kAimedDot * kAimedDot * length2);
  return {q, aimed, unusual};
}

void Store(F v, float* row, size_t first) { std::memcpy(row + first, &v, sizeof v); }

// Turns the first count turns of rows into their results; returns the aimed turns' bits and
// sets unusual's, one per turn.
uint32_t TurnRows(const TurretRows& rows, size_t count, uint32_t& unusual) {
  static_assert(kMaxRowTurns % kLanes == 0);
  M lane{};
  for (int k = 0; k < kLanes; ++k) lane[k] = k;
  uint32_t aimed = 0;
  unusual = 0;
  for (size_t first = 0; first < count; first += kLanes) {
    const LaneResults out = TurnLanes(LaneInputs{rows, first}, lane < int32_t(count - first));
    Store(out.local.w, rows.out[kResultW], first);
    Store(out.local.x, rows.out[kResultX], first);
    Store(out.local.y, rows.out[kResultY], first);
    Store(out.local.z, rows.out[kResultZ], first);
    aimed |= uint32_t(Bits(out.aimed)) << first;
    unusual |= uint32_t(Bits(out.unusual)) << first;
  }
  return aimed;
}

}  // namespace TURN_LANES
