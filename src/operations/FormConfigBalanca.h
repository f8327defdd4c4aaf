#pragma once
// The scale's settings (ConfigBAL) with a test read on the dialog's own driver.

#include <string>
#include <string_view>

#include "app/FormBaseConfig.h"
#include "platform/scale/Scale.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace qk::operations {

class TFormConfigBalanca : public app::TFormBaseConfig {
public:
    explicit TFormConfigBalanca(std::string basePath = {});
    ~TFormConfigBalanca() override;

    QPushButton* btnConectar = nullptr;
    QPushButton* btnDesconectar = nullptr;
    QPushButton* btnLerPeso = nullptr;
    QToolButton* SbArqLog = nullptr;
    QLabel* sttPeso = nullptr;
    QLabel* sttResposta = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    scale::TQkBAL Balanca;

    // Printable characters followed by a blank; the others as "#" + code.
    static std::string FormatResponse(std::string_view response);

    void btnConectarClick();
    void btnDesconectarClick();
    void btnLerPesoClick();
    // What a reading shows.
    void WeightRead(double weight, const std::string& response);

protected:
    void FormShow() override;
};

}  // namespace qk::operations
