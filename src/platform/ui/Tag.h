#pragma once

class QObject;

namespace qk::ui {

// The free integer every control carries for the form's own use (a combo box
// with Tag 1 is stored by its text in the settings files). Held as the
// dynamic property "Tag"; 0 when never set.
int Tag(const QObject* control);
void SetTag(QObject* control, int tag);

}  // namespace qk::ui
