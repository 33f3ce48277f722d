/*
 * Uploads pixel data through GlState's upload unit and records the texture's size for width() and
 * height().
 */
#include "scene/gl/Texture.h"

namespace velmara::scene::gl {

void Texture::setImage(GlState& state, int width, int height, const void* rgba, bool mipmaps) {
  state.bindTexture(GlState::kUploadUnit, GL_TEXTURE_2D, id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // Without mipmaps only level 0 counts, so the texture stays complete whatever minification
  // filter a sampler uses; with them the high limit lets the whole generated chain be used.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipmaps ? 1000 : 0);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  width_ = width;
  height_ = height;
}

void Texture::setValues(GlState& state, int width, int height, const float* values) {
  state.bindTexture(GlState::kUploadUnit, GL_TEXTURE_2D, id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, width, height, 0, GL_RED, GL_FLOAT, values);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  width_ = width;
  height_ = height;
}

}  // namespace velmara::scene::gl
