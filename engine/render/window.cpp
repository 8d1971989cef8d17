// The SDL window with an OpenGL 3.3 core context (Mesa gives a newer core one; both work).
#include <SDL2/SDL.h>
#include "engine/render/gl_api.hpp"

#include "engine/render/render.hpp"

namespace engine::render {

// On failure this returns null with the reason in error. The unique_ptr holds the half-built
// Window from before the SDL window exists, so each later early return runs the destructor, which
// frees what was made so far.
std::unique_ptr<Window> Window::open(const WindowConfig& config, std::string& error) {
  if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return nullptr;
  }
#if defined(__EMSCRIPTEN__)
  // WebGL 2: OpenGL ES 3.0, which has every call the renderer makes.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  std::unique_ptr<Window> window(new Window());
  window->config_ = config;
  window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                     config.height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
#if !defined(__EMSCRIPTEN__)
  // epoxy reports major times ten plus minor, so 3.3 is 33. It asks the current context, which
  // SDL_GL_CreateContext has just made current.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 or newer is needed; this driver offers " + std::to_string(epoxy_gl_version());
    return nullptr;
  }
#endif
  // Adaptive vsync first, then plain vsync; without either the frame cap paces frames.
  if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  window->last_frame_ticks_ = SDL_GetPerformanceCounter();
  return window;
}

// The context goes before the window it was made for. Either can be null when open stopped early.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

// Drawable pixels, which on a high-DPI screen can exceed the width asked for in the config.
int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::limit_frame_rate() {
#if defined(__EMSCRIPTEN__)
  return;  // the browser paces frames; a wait here would stall the page
#endif
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  // Zero or less means no cap, and the test also keeps the division below from dividing by zero.
  if (config_.max_fps > 0) {
    const uint64_t frame = frequency / uint64_t(config_.max_fps);
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t spent = now - last_frame_ticks_;
    // The values are unsigned, so the comparison must come first: a late frame would otherwise
    // wrap to a huge wait.
    if (spent < frame) SDL_Delay(uint32_t((frame - spent) * 1000 / frequency));
  }
  // Read the counter again, so the sleep is not counted as time spent in the next frame.
  last_frame_ticks_ = SDL_GetPerformanceCounter();
}

}  // namespace engine::render
