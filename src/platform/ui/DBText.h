#pragma once
#include <string>

#include <QLabel>

#include "platform/ui/FieldDataLink.h"

namespace qk::ui {

// A label showing a field's display text.
class DBText : public QLabel, public FieldDataLink {
public:
    explicit DBText(QWidget* parent = nullptr);
    DBText(DataSource* source, const std::string& field, QWidget* parent = nullptr);

protected:
    void ShowField() override;
};

}  // namespace qk::ui
