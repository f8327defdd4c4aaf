#pragma once

#include "platform/ui/ImageList.h"

namespace qk::ui {

// The program's two shared picture lists, drawn at first use: 16-pixel button
// glyphs (the data module's ImageListBOTOES16) and 48-pixel window pictures
// (its ImageList1). Forms address them by the indexes they are given.
const ImageList& ButtonGlyphs();
const ImageList& WindowImages();

}  // namespace qk::ui
