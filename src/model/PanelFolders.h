#pragma once
// Where file panels start: in the folder a file of their kind was last
// chosen from or written to, else the user's own folder for it from the
// desktop's user folders (Videos, Music, Pictures), else the home folder.
// The last folders are kept in the user settings, so whatever writes a file
// keeps its folder, also when the panel that asked for it has gone since.

#include <QString>

#include <filesystem>
#include <string_view>

namespace vt::PanelFolders {

enum class Kind { video, audio, picture };  // a choice of videos or photos goes with videos

QString startFolder(Kind kind);
// Keeps the folder of a chosen or saved file as the kind's start.
void remember(Kind kind, const QString& chosenFile);

// Sound and pictures are saved where they are kept; the rest (the video and
// the texts that go beside it) where videos are. `extension` as "m4a".
Kind savedKind(std::string_view extension);
// Keeps the folder of a file of `extension` just written as where the next
// panel for such files starts. Call it only once the write succeeded: a
// place whose write failed is never kept.
void rememberSaved(const std::filesystem::path& written, std::string_view extension);

}  // namespace vt::PanelFolders
