#pragma once
// The colour space a frame is composed in, and what is drawn into it. The
// compositor works in standard range, or, for an HDR export, in the HLG
// signal (BT.2100 HLG, BT.2020 primaries) on deep (16-bit) pictures, so that
// an HLG source keeps its own picture. Everything drawn in standard range
// (captions, the hook, emoji, match-cut cards, the progress bar, stills,
// flashes) is carried into the HLG signal, standard white at 75 %; a source
// of another signal is converted into the working one.
//
// Thread-safe: every function works only on what it is given.

#include "platform/media/PictureSignal.h"

#include <QColor>
#include <QImage>

namespace vt::WorkingSpace {

using media::PictureSignal;

// `picture`, whose values mean `from`, in `to` (standard or hlg): the same
// image when the two agree; else premultiplied, deep for HLG and 8-bit for
// standard range. Premultiplied pictures stay premultiplied (transparent
// parts of a caption stay transparent).
QImage converted(const QImage& picture, PictureSignal from, PictureSignal to);

// A standard-range picture or colour as it is drawn in `space`.
QImage standardIn(const QImage& picture, PictureSignal space);
QColor standardIn(const QColor& color, PictureSignal space);

}  // namespace vt::WorkingSpace
