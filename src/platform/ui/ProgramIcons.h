#pragma once

namespace qk::ui {

// The pictures of the program's image lists come from this icon theme
// (installed with the program's packages), one theme name per list index.
inline constexpr const char* kIconTheme = "breeze";
inline constexpr int kImageCount = 64;

// The theme name of a list index; null for an index without a picture.
const char* ThemeIconName(int index);

// The picture of an action without an index of its own: the table forms.
inline constexpr int kTableImage = 46;

}  // namespace qk::ui
