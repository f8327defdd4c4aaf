#include "platform/ui/ProgramImages.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace qk::ui {

namespace {

constexpr int kImageCount = 64;

// The glyphs whose meaning the forms fix; the others get a plain mark.
struct Glyph {
    int index;
    const char* mark;
    unsigned rgb;
};
constexpr Glyph kButtonGlyphs[] = {
    {0, "+", 0x2E7D32},   // Incluir
    {1, "/", 0x1565C0},   // Alterar
    {2, "x", 0xC62828},   // Excluir
    {3, "<", 0xEF6C00},   // Cancelar
    {4, "v", 0x2E7D32},   // Gravar
    {5, ">", 0x6D4C41},   // Sair
    {6, "?", 0x0277BD},   // Ajuda
    {7, "o", 0x455A64},   // Consultar
    {8, "v", 0x00838F},   // Selecionar, Confirmar
    {12, "-", 0x455A64},  // fechar painel
    {13, "^", 0x455A64},  // acima
    {14, "_", 0x455A64},  // abaixo
    {16, "!", 0xF9A825},  // nova versão
    {18, ".", 0x8D6E63},  // pasta
    {25, "#", 0x5E35B1},  // certificado
};

QColor HueFor(int index) { return QColor::fromHsv((index * 47) % 360, 140, 170); }

QPixmap Draw(int size, QColor colour, const char* mark) {
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    if (mark && *mark) {
        QFont f = g.font();
        f.setBold(true);
        f.setPixelSize(size * 3 / 4);
        g.setFont(f);
        g.setPen(Qt::white);
        g.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromLatin1(mark));
    } else {
        g.setBrush(QColor(255, 255, 255, 170));
        g.drawEllipse(QPointF(size / 2.0, size / 2.0), size / 5.0, size / 5.0);
    }
    return p;
}

ImageList BuildButtons() {
    ImageList list(16, 16);
    for (int i = 0; i < kImageCount; ++i) {
        const Glyph* known = nullptr;
        for (auto& g : kButtonGlyphs)
            if (g.index == i) known = &g;
        list.Add(known ? Draw(16, QColor::fromRgb(known->rgb), known->mark) : Draw(16, HueFor(i), nullptr));
    }
    return list;
}

ImageList BuildWindowImages() {
    ImageList list(48, 48);
    for (int i = 0; i < kImageCount; ++i) list.Add(Draw(48, HueFor(i), nullptr));
    return list;
}

}  // namespace

const ImageList& ButtonGlyphs() {
    static const ImageList list = BuildButtons();
    return list;
}

const ImageList& WindowImages() {
    static const ImageList list = BuildWindowImages();
    return list;
}

}  // namespace qk::ui
