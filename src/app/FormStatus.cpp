/*
 * Builds a small progress window, a picture and a status text above a bar, which a running task
 * refreshes through SetProgress.
 */
#include "app/FormStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "platform/ui/ProgramImages.h"

namespace qk::app {

TFormStatus::TFormStatus(QWidget* parent) : ui::Form(parent) {
    setCaption("Status da Comunicação");
    auto* top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    ui::WindowImages().AssignTo(Image1, 31);
    lblStatus = new QLabel("Aguardando resposta...", this);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setMinimumWidth(360);
    top->addWidget(Image1);
    top->addWidget(lblStatus, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ProgressBar1);
}

void TFormStatus::SetProgress(int position, const std::string& status) {
    // The constructor leaves Qt's default range of 0 to 100; setValue ignores a position outside
    // the range in force.
    ProgressBar1->setValue(position);
    lblStatus->setText(QString::fromStdString(status));
    // Paints before returning; a queued update would wait for an event loop that the running task
    // may be holding.
    repaint();
}

}  // namespace qk::app
