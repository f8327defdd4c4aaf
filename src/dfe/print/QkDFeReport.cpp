/*
 * Holds the settings and number formatting that the fiscal-document printers share. The two path
 * setters feed each other: a file name given with a folder also sets the folder, and a folder
 * given with a file name also sets the name. PathPDF works out the export folder anew at each
 * call, so a sub-folder rule in a descendant sees the current state. The formatters turn a count
 * of places or a mask into text.
 */
#include "dfe/print/QkDFeReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "dfe/runtime/ArquivosConf.h"
#include "platform/text/Format.h"
#include "platform/text/Strings.h"

namespace qk {

namespace fs = std::filesystem;

namespace {

// "0" for no places, else ",0." and the places.
std::string DecimalMask(int places) { return places < 1 ? "0" : ",0." + std::string(places, '0'); }

// The printers' formatter takes an empty mask as ",0.00".
std::string Format(const std::string& mask, double value) { return FormatFloat(mask.empty() ? ",0.00" : mask, value); }

}  // namespace

void TCasasDecimais::setqCom(int value) { qCom_ = std::clamp(value, 0, 4); }

void TCasasDecimais::setvUnCom(int value) { vUnCom_ = std::clamp(value, 0, 10); }

void TQkDFeReport::setNomeDocumento(std::string_view value) {
    if (value == nomeDocumento_) return;
    std::string name = Trim(value);
    const fs::path path(name);
    // "out/note" stores "out/" as the folder and "note.pdf" as the name; "out/" alone stores just
    // the folder, because the name left over is empty.
    if (path.has_parent_path()) {
        pathPDF_ = WithPathDelimiter(Trim(path.parent_path().string()));
        name = path.filename().string();
    }
    if (name.empty()) return;
    if (!fs::path(name).has_extension()) name += ".pdf";
    nomeDocumento_ = name;
}

void TQkDFeReport::setNumCopias(int value) {
    if (value >= 0) numCopias_ = value;
}

std::string TQkDFeReport::PathPDF() {
    std::string folder = Trim(pathPDF_);
    if (folder.empty()) folder = ApplicationFolder() + "pdf/";
    // The virtual call lets a descendant add its sub-folder; the delimiter is put back since that
    // rule may return a path without one.
    if (UsaSeparadorPathPDF) folder = WithPathDelimiter(BuildPDFSubPath(folder));
    return folder;
}

void TQkDFeReport::setPathPDF(std::string_view value) {
    if (value == pathPDF_) return;
    std::string folder = Trim(value);
    std::string fileName;
    const fs::path path(folder);
    if (path.has_extension()) {
        fileName = path.filename().string();
        folder = path.parent_path().string();
    }
    if (!Trim(folder).empty()) pathPDF_ = WithPathDelimiter(Trim(folder));
    if (!fileName.empty()) setNomeDocumento(fileName);
}

std::string TQkDFeReport::FormatQuantity(double value, bool forceDecimals) {
    const double fraction = value - std::trunc(value);
    // With two places, 2.5 gives 2.50 while 3 stays "3", unless forceDecimals asks for 3.00.
    if (fraction > 0 || forceDecimals)
        return Format(CasasDecimais.Formato == tdetMascara ? CasasDecimais.MaskqCom : DecimalMask(CasasDecimais.qCom()),
                      value);
    return FloatToStr(value);
}

std::string TQkDFeReport::FormatUnitValue(double value) {
    return Format(CasasDecimais.Formato == tdetMascara ? CasasDecimais.MaskvUnCom : DecimalMask(CasasDecimais.vUnCom()),
                  value);
}

}  // namespace qk
