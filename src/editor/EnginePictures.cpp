#include "editor/EnginePictures.h"

#include "video/effects/MatchCutRenderer.h"

#include <cmath>

namespace vt {

void EnginePictures::prewarm(const MatchCut& cut, RenderSize size)
{
    MatchCutRenderer::prewarm(cut, QSize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))));
}

}  // namespace vt
