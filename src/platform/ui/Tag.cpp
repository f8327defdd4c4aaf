/*
 * Reads and writes an integer kept as a dynamic property; a null control reads as 0 and ignores a
 * write.
 */
#include "platform/ui/Tag.h"

#include <QObject>
#include <QVariant>

namespace qk::ui {

int Tag(const QObject* control) { return control ? control->property("Tag").toInt() : 0; }

void SetTag(QObject* control, int tag) {
    if (control) control->setProperty("Tag", tag);
}

}  // namespace qk::ui
