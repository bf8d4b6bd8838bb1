/*
 * Hands the match cuts to the match-cut renderer's prewarm, with the render size rounded to whole
 * pixels.
 */
#include "editor/EnginePictures.h"

#include "video/effects/MatchCutRenderer.h"

#include <cmath>

namespace vt {

void EnginePictures::prewarm(const std::vector<MatchCut>& cuts, RenderSize size)
{
    MatchCutRenderer::prewarm(cuts, QSize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))));
}

}  // namespace vt
