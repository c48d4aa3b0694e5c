#pragma once

#include <string_view>

namespace tavo {

// Whether an OpenGL renderer, by its GL_RENDERER text, draws on the CPU:
// Mesa's llvmpipe, softpipe and swrast, and SwiftShader. A graphics card's
// renderer is not one, even when its driver names the LLVM it compiles with.
bool IsSoftwareRenderer(std::string_view renderer);

} // namespace tavo
