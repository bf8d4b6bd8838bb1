// Shorts made from the clips chosen in the Shorts picker.
#include "app/AppModel.h"

#include "app/Background.h"
#include "model/ProjectStore.h"

#include <algorithm>

namespace vt {

void AppModel::createShorts(std::vector<ClipFinder::Clip> clips, const Project& source, std::function<void()> done)
{
    // A stable sort keeps clips that start at the same second in the order they were given.
    std::stable_sort(clips.begin(), clips.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    // The clips and the source are copied into the work, which runs after this call returns. It
    // yields a count of the projects the store did not save.
    background<int>(
        [clips, source] {
            int unsaved = 0;
            for (const ClipFinder::Clip& clip : clips) {
                const Project project = ClipFinder::project(clip, source);
                // A refused project is counted and gets no poster. The others take one 1.5 s into
                // their clip of the source video, or at the clip's end if it is shorter.
                if (ProjectStore::save(project) != ProjectStore::SaveResult::saved) {
                    ++unsaved;
                    continue;
                }
                // A poster that cannot be read or written leaves the project without one.
                if (auto poster = frame(source.videoPath, posterTime(source.sourceDuration, ClosedRange<double>{clip.start, clip.end})))
                    writePoster(*poster, project.id);
            }
            return unsaved;
        },
        [this, done](int unsaved) {
            closeClips(std::nullopt);
            if (unsaved > 0) setErrorMessage(std::string("Some Shorts could not be saved."));
            if (done) done();
        },
        [this, done](std::exception_ptr) {
            // When the work throws, the Shorts picker is not closed; `done` still runs on both
            // paths.
            setErrorMessage(std::string("The Shorts could not be made."));
            if (done) done();
        });
}

}  // namespace vt
