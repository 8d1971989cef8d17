// The browser build links no shared stb or tinygltf library: their implementations are
// compiled once here. tinygltf includes stb_image and stb_image_write itself, so they are
// included (with their implementations) only through it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#include <tiny_gltf.h>
