#pragma once
// The editor's picture side on the real engines: a match cut's pages drawn
// into the process-wide frame cache that the compositor reads them from.

#include "editor/EditorServices.h"

namespace vt {

class EnginePictures final : public EditorPictures {
public:
    void prewarm(const std::vector<MatchCut>& cuts, RenderSize size) override;
};

}  // namespace vt
