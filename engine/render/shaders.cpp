// GLSL sources. Lighting is one sun plus sky ambient and the flashes of explosions; fog fades
// to the horizon colour.
#include "engine/render/gl_program.hpp"

namespace engine::render::shaders {

// These macros are string literals that the compiler joins with their neighbours. The shaders
// using them keep the version line in a literal of its own, because GLSL wants it ahead of any
// declaration. The fog grows linearly: with a range of 500 to 1500, a point 1000 away is half fog.
#define FOG_FUNCTIONS                                                                        \
  "uniform vec3 u_fog_color;\n"                                                              \
  "uniform vec2 u_fog_range;\n"                                                              \
  "uniform float u_fog_on;\n"                                                                \
  "vec3 apply_fog(vec3 c, float dist) {\n"                                                   \
  "  float f = clamp((dist - u_fog_range.x) / (u_fog_range.y - u_fog_range.x), 0.0, 1.0);\n" \
  "  return mix(c, u_fog_color, f * u_fog_on);\n"                                            \
  "}\n"

// Point lights of explosions: xyz and radius, colour; a soft quadratic fall-off.
#define FLASH_LIGHTS                                                           \
  "uniform int u_light_count;\n"                                               \
  "uniform vec4 u_light_position[4];\n"                                        \
  "uniform vec3 u_light_color[4];\n"                                           \
  "vec3 flash_light(vec3 p, vec3 n) {\n"                                       \
  "  vec3 sum = vec3(0.0);\n"                                                  \
  "  for (int i = 0; i < u_light_count; ++i) {\n"                              \
  "    vec3 d = u_light_position[i].xyz - p;\n"                                \
  "    float dist = length(d);\n"                                              \
  "    float fall = max(1.0 - dist / u_light_position[i].w, 0.0);\n"           \
  "    float facing = 0.35 + 0.65 * max(dot(n, d / max(dist, 0.001)), 0.0);\n" \
  "    sum += u_light_color[i] * fall * fall * facing;\n"                      \
  "  }\n"                                                                      \
  "  return sum;\n"                                                            \
  "}\n"

// The attribute locations must match the layout set up in GlRenderer::mesh. The world position
// goes on to the fragment shader for fog, flashes and highlights; the normal is left at any
// length, as it is normalised there after interpolation.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_shine;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out float v_shine;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_color = a_color;
  v_shine = a_shine;
  gl_Position = u_view_projection * world;
}
)";

// The vertex colour's alpha says how far the tint applies: 0 keeps the painted colour, 1
// multiplies it by the full tint. The sun direction must be a unit vector pointing towards the
// sun. Shine drives both the sharpness and the strength of the highlight: 0.5 gives an exponent of
// 44 and a strength of 0.08 + 0.62 * 0.25 = 0.235. Flipping the normal towards the eye comes
// first, since all the lighting depends on it.
const char* const kMeshFragment = "#version 330 core\n" FOG_FUNCTIONS FLASH_LIGHTS R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in float v_shine;
uniform vec4 u_tint;
uniform vec4 u_material;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_eye;
out vec4 frag;
void main() {
  vec3 base = v_color.rgb * mix(vec3(1.0), u_tint.rgb, v_color.a) * u_material.rgb;
  vec3 n = normalize(v_normal);
  vec3 to_eye = normalize(u_eye - v_world);
  if (dot(n, to_eye) < 0.0) n = -n;  // meshes are drawn two-sided
  float diffuse = max(dot(n, u_sun_direction), 0.0);
  vec3 lit = base * (u_ambient + diffuse * u_sun_color + flash_light(v_world, n));
  // Matt surfaces keep a faint broad highlight; glossy paint and metal a sharper, brighter one.
  float highlight = pow(max(dot(reflect(-u_sun_direction, n), to_eye), 0.0), mix(24.0, 64.0, v_shine));
  lit += highlight * mix(0.08, 0.7, v_shine * v_shine) * u_sun_color * u_material.rgb;
  frag = vec4(apply_fog(lit, distance(u_eye, v_world)), u_material.a);
}
)";

// The corners (-1, -1), (3, -1) and (-1, 3) make one triangle that covers the whole screen. Its
// depth of 0.9999 is just short of the far plane, so nearly everything in the scene lies in front
// of it.
const char* const kSkyVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The ray runs between the same screen point on the near and far planes, each divided by its own
// w, so the eye position is not needed. Directions below the horizon are clamped to its colour.
// The sun is a tight disc inside a wide glow: five degrees off its centre the first power has
// dropped to about a tenth.
const char* const kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
out vec4 frag;
void main() {
  vec4 near = u_inverse_view_projection * vec4(v_ndc, -1.0, 1.0);
  vec4 far = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = max(dir.y, 0.0);
  vec3 c = mix(u_horizon, u_zenith, pow(up, 0.6));
  float sun = max(dot(dir, u_sun_direction), 0.0);
  c += u_sun_color * (pow(sun, 600.0) * 2.0 + pow(sun, 12.0) * 0.15);
  frag = vec4(c, 1.0);
}
)";

// Multiplying by the absolute value squares the distance but keeps the sign. With an extent of
// 3800, the first point from the centre lies under 4 units out, while the outermost cell is about
// 234 wide. The waves fade to nothing where g reaches a length of 1/6, some 633 units out. Each
// slope is amplitude times frequency times cosine; the third wave runs along x + z, so it adds the
// same term to both.
const char* const kWaterVertex = R"(#version 330 core
layout(location = 0) in vec2 a_grid;   // -1..1
uniform vec2 u_center;
uniform float u_extent;
uniform float u_height;
uniform float u_wave_height;
uniform float u_time;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
void main() {
  // Dense near the camera, coarse far away: grid cells grow with the square of the distance.
  vec2 g = a_grid * abs(a_grid);
  vec2 xz = u_center + g * u_extent;
  float fade = clamp(1.0 - length(g) * 6.0, 0.0, 1.0) * u_wave_height;
  float h = 0.0, hx = 0.0, hz = 0.0;
  // Waves near the camera only (the vertex shader runs on the CPU with a software renderer):
  // three travelling sines and their exact slopes.
  if (fade > 0.0) {
    float a = xz.x * 0.11 + u_time * 1.3, b = xz.y * 0.083 + u_time * 0.9, c = (xz.x + xz.y) * 0.17 + u_time * 1.9;
    h = (sin(a) * 0.5 + sin(b) * 0.35 + sin(c) * 0.15) * fade;
    float cc = cos(c) * 0.15 * 0.17;
    hx = (cos(a) * 0.5 * 0.11 + cc) * fade;
    hz = (cos(b) * 0.35 * 0.083 + cc) * fade;
  }
  v_world = vec3(xz.x, u_height + h, xz.y);
  v_normal = normalize(vec3(-hx, 1.0, -hz));
  gl_Position = u_view_projection * vec4(v_world, 1.0);
}
)";

// The ripple texture is sampled twice, at different scales and drifts, so that its tiling shows
// less. Red and green tilt the normal along x and z, blue shifts the body colour between deep and
// shallow. Looking straight down shows the body; towards a glancing angle the sky takes over, up
// to 85 percent. Sun glints and flashes are added after that mix, and the fog goes last so that it
// covers them too.
const char* const kWaterFragment = "#version 330 core\n" FOG_FUNCTIONS FLASH_LIGHTS R"(
in vec3 v_world;
in vec3 v_normal;
uniform sampler2D u_texture;
uniform vec2 u_offset;
uniform float u_texture_scale;
uniform vec3 u_deep;
uniform vec3 u_shallow;
uniform vec3 u_sky;
uniform vec3 u_eye;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
out vec4 frag;
void main() {
  vec2 uv = v_world.xz / u_texture_scale + u_offset;
  vec3 t1 = texture(u_texture, uv).rgb;
  vec3 t2 = texture(u_texture, uv * 0.37 - u_offset.yx * 0.5).rgb;
  vec3 ripple = (t1 + t2) - 1.0;  // signed, -1..1
  vec3 n = normalize(v_normal + vec3(ripple.x, 0.0, ripple.y) * 0.35);
  vec3 to_eye = normalize(u_eye - v_world);
  float fresnel = pow(1.0 - max(dot(n, to_eye), 0.0), 4.0);
  vec3 body = mix(u_deep, u_shallow, clamp(t1.b * 0.8 + ripple.z * 0.3, 0.0, 1.0));
  vec3 c = mix(body, u_sky, clamp(fresnel * 0.85, 0.0, 0.85));
  float highlight = pow(max(dot(reflect(-u_sun_direction, n), to_eye), 0.0), 80.0);
  c += u_sun_color * highlight * 0.8;
  c += flash_light(v_world, n) * 0.45;
  frag = vec4(apply_fog(c, distance(u_eye, v_world)), 1.0);
}
)";

// The corner is spread along the two given axes, so size is the full width: a size of 4 reaches 2
// units to each side. A flat particle uses the world's x and z axes instead and lies level at its
// own height. The doubled corner gives the fragment shader a range of -1..1.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;      // -0.5..0.5
layout(location = 1) in vec4 a_center_size; // xyz, size
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_right;
uniform vec3 u_up;
uniform int u_flat;                         // 1: lies on the water
out vec2 v_corner;
out vec4 v_color;
out vec3 v_world;
void main() {
  vec3 right = u_flat == 1 ? vec3(1.0, 0.0, 0.0) : u_right;
  vec3 up = u_flat == 1 ? vec3(0.0, 0.0, 1.0) : u_up;
  v_world = a_center_size.xyz + (right * a_corner.x + up * a_corner.y) * a_center_size.w;
  v_corner = a_corner * 2.0;
  v_color = a_color;
  gl_Position = u_view_projection * vec4(v_world, 1.0);
}
)";

// r is the squared distance from the centre; beyond 1 the quad's corners are dropped, leaving a
// disc. The alpha falls to zero at the rim, so there is no hard edge: halfway out r is 0.25 and
// 0.5625 of the alpha is left. Fog changes the colour only, not the alpha.
const char* const kParticleFragment = "#version 330 core\n" FOG_FUNCTIONS R"(
in vec2 v_corner;
in vec4 v_color;
in vec3 v_world;
uniform vec3 u_eye;
out vec4 frag;
void main() {
  float r = dot(v_corner, v_corner);
  if (r > 1.0) discard;
  float a = v_color.a * (1.0 - r) * (1.0 - r);
  frag = vec4(apply_fog(v_color.rgb, distance(u_eye, v_world)), a);
}
)";

// Tracers come in clip space, already widened on screen; they glow without fog.
const char* const kTracerVertex = R"(#version 330 core
layout(location = 0) in vec4 a_clip;
layout(location = 1) in vec4 a_color;
out vec4 v_color;
void main() {
  v_color = a_color;
  gl_Position = a_clip;
}
)";

// The interpolated vertex colour is the whole result; the fading tail comes from the lower alpha
// that draw_tracers gives its rear vertices.
const char* const kTracerFragment = R"(#version 330 core
in vec4 v_color;
out vec4 frag;
void main() { frag = v_color; }
)";

// Pixels count downwards and clip space upwards, hence the flipped y: on a 1280 by 720 screen,
// pixel (320, 180) lands at (-0.5, 0.5). The screen size must not be zero.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;  // window pixels, top left origin
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// One shader serves everything in the batch: over a white texel the vertex colour comes out
// unchanged, over a glyph or picture it acts as a tint.
const char* const kUiFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag;
void main() { frag = texture(u_texture, v_uv) * v_color; }
)";

#undef FOG_FUNCTIONS
#undef FLASH_LIGHTS

}  // namespace engine::render::shaders
