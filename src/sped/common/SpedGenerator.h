#pragma once
// What the generator of every SPED file has: where the file goes and how its
// fields are written, both handed to every block writer; the period; and one
// generation at a time, opened with its checks, written under a temporary
// name put in place at its end, and cleared however it ends.

#include <memory>
#include <string>
#include <vector>

#include "platform/file/ReplacingFile.h"
#include "sped/common/BlocoSPED.h"
#include "sped/common/TXTClass.h"

namespace qk::sped {

// What a period ending after `today` is told: its file would leave out what
// the rest of the month brings. Empty for a period that has ended.
std::string UnendedPeriodMessage(const DateTime& fin, const DateTime& today);

class TQkSPEDGerador {
public:
    virtual ~TQkSPEDGerador();
    TQkSPEDGerador(const TQkSPEDGerador&) = delete;
    TQkSPEDGerador& operator=(const TQkSPEDGerador&) = delete;

    const std::string& Path() const { return path_; }
    virtual void setPath(const std::string& path);
    const std::string& Arquivo() const { return arquivo_; }
    // A name with a folder sets the path too.
    void setArquivo(const std::string& name);
    int LinhasBuffer() const { return fileWriter_.LinhasBuffer(); }
    void setLinhasBuffer(int lines) { fileWriter_.setLinhasBuffer(lines); }
    const std::string& Delimitador() const { return delimitador_; }
    virtual void setDelimitador(const std::string& delimiter);
    bool ReplaceDelimitador() const { return replaceDelimitador_; }
    void setReplaceDelimitador(bool replace);
    bool TrimString() const { return trimString_; }
    void setTrimString(bool trim);
    const std::string& CurMascara() const { return curMascara_; }
    virtual void setCurMascara(const std::string& mask);
    void setOnError(TErrorEvent handler);

    const DateTime& DT_INI() const { return dtIni_; }
    const DateTime& DT_FIN() const { return dtFin_; }
    void SetDT_INI(const DateTime& value);
    void SetDT_FIN(const DateTime& value);

    // Opens a generation, once: refuses a period or file not given, starts
    // the temporary file and reports what the period's dates get wrong.
    void IniciaGeracao();

protected:
    TQkSPEDGerador();
    // The block writers, block 9 last.
    virtual std::vector<TQkSPED*> Writers() = 0;
    // The settings' defaults handed to every writer, once they all exist.
    void ApplyDefaults(const std::string& folder);
    // The generator's own exception with `message`.
    [[noreturn]] virtual void Refuse(const std::string& message) const = 0;
    // The period as register 0000 holds it.
    virtual void PeriodChanged() = 0;
    // Checks of the period's end beyond its being the month's last day.
    virtual void CheckPeriodEnd(TQkTXTClass&) {}
    // Every count of the file back to zero.
    virtual void ResetCounts() = 0;
    // After every register was cleared.
    virtual void AfterCleanUp() {}

    bool Started() const { return started_; }
    void RequireStarted() const;
    // Clears every register and drops a file not put in place.
    void CleanUp();
    // Puts the file written in place.
    void Commit();

    // A block 9 entry: a register code and its lines.
    template <class Nine>
    static void AddEntry(Nine& nine, std::string_view code, int count) {
        auto& entry = nine.Registro9900.NewItem();
        entry.REG_BLC = std::string(code);
        entry.QTD_REG_BLC = count;
    }
    // A block's lines to the file; unless written in passes it is closed
    // first, so that lines its hooks add are counted too, and its types go
    // to block 9.
    template <class Nine>
    void WriteBlockLines(TBlocoSPED& block, bool close, Nine& nine) {
        block.WriteOpening();
        const bool closing = close || !block.HasData();
        if (closing) {
            block.WriteClosing();
            AddEntry(nine, block.OpeningCode(), 1);
            AddTypeEntries(block, [&nine](std::string_view code, int count) { AddEntry(nine, code, count); });
            AddEntry(nine, block.ClosingCode(), 1);
        }
        block.WriteToFile();
        block.ClearBuffer();
        if (closing) block.Written = true;
    }
    // Block 9 after every other block's `lines`, then the file put in place.
    template <class Nine>
    void WriteLastBlock(Nine& nine, int lines) {
        AddEntry(nine, "9001", 1);
        nine.WriteRegistro9001();
        // the 9900 entry counts the 9900 lines: those listed, itself, 9990 and 9999
        AddEntry(nine, "9900", nine.Registro9900.Count() + 1 + 2);
        AddEntry(nine, "9990", 1);
        AddEntry(nine, "9999", 1);
        nine.WriteRegistro9900();
        nine.WriteRegistro9990();
        nine.Registro9999.QTD_LIN = nine.Registro9990.QTD_LIN_9 + lines;
        nine.WriteRegistro9999();
        nine.WriteToFile();
        nine.ClearBuffer();
        nine.Written = true;
        Commit();
    }

private:
    TQkTXTClass fileWriter_;
    std::unique_ptr<ReplacingFile> output_;
    std::string path_, arquivo_;
    std::string delimitador_ = "|", curMascara_ = "#0.00";
    bool replaceDelimitador_ = false, trimString_ = true;
    DateTime dtIni_, dtFin_;
    bool started_ = false;
};

}  // namespace qk::sped
