#pragma once
// The EFD-Contribuições file of one month: the blocks in the layout's order,
// the counts of block 9 taken from every block, and the file put in place
// whole once its last line is written.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ini/ReplacingFile.h"
#include "sped/epc/Bloco0.h"
#include "sped/epc/Bloco9.h"
#include "sped/epc/Blocos.h"

namespace qk::sped::epc {

class TQkSPEDPisCofins {
public:
    TQkSPEDPisCofins();
    ~TQkSPEDPisCofins();
    TQkSPEDPisCofins(const TQkSPEDPisCofins&) = delete;
    TQkSPEDPisCofins& operator=(const TQkSPEDPisCofins&) = delete;

    const std::string& Path() const { return path_; }
    void setPath(const std::string& path);
    const std::string& Arquivo() const { return arquivo_; }
    void setArquivo(const std::string& name);
    int LinhasBuffer() const { return fileWriter_.LinhasBuffer(); }
    void setLinhasBuffer(int lines) { fileWriter_.setLinhasBuffer(lines); }
    const std::string& Delimitador() const { return delimitador_; }
    void setDelimitador(const std::string& delimiter);
    bool ReplaceDelimitador() const { return replaceDelimitador_; }
    void setReplaceDelimitador(bool replace);
    bool TrimString() const { return trimString_; }
    void setTrimString(bool trim);
    const std::string& CurMascara() const { return curMascara_; }
    void setCurMascara(const std::string& mask);
    void setOnError(TErrorEvent handler);
    // Today's date for the check of the period's end; the machine's clock
    // unless set.
    std::function<DateTime()> Today;

    const DateTime& DT_INI() const { return dtIni_; }
    const DateTime& DT_FIN() const { return dtFin_; }
    void SetDT_INI(const DateTime& value);
    void SetDT_FIN(const DateTime& value);

    TBloco_0 Bloco_0;
    TBloco_A Bloco_A;
    TBloco_C Bloco_C;
    TBloco_D Bloco_D;
    TBloco_F Bloco_F;
    TBloco_I Bloco_I;
    TBloco_M Bloco_M;
    TBloco_P Bloco_P;
    TBloco_1 Bloco_1;
    TBloco_9 Bloco_9;
    // Block C's hooks, for a program taking part in its writing.
    TEventsBloco_C EventsBloco_C{Bloco_C};

    void IniciaGeracao();
    void GenerateFile();
    void WriteBloco_0();
    void WriteBloco_A(bool close);
    void WriteBloco_C(bool close);
    void WriteBloco_D();
    void WriteBloco_F();
    void WriteBloco_I();
    void WriteBloco_M();
    void WriteBloco_P();
    void WriteBloco_1();
    void WriteBloco_9();
    void ClearBlocks();
    void MarkBlocksEmpty();

private:
    std::array<TBlocoEPC*, 9> Blocks();
    std::array<TQkSPED*, 10> Writers();
    // Block I belongs to files of periods from 2014.
    bool HasBlockI() const;
    void WriteBlock(TBlocoEPC& block, bool close = true);
    void AddEntry(std::string_view code, int count);
    void CleanUp();

    TQkTXTClass fileWriter_;
    std::unique_ptr<ReplacingFile> output_;
    std::string path_, arquivo_;
    std::string delimitador_ = "|", curMascara_ = "#0.00";
    bool replaceDelimitador_ = false, trimString_ = true;
    TErrorEvent onError_;
    DateTime dtIni_, dtFin_;
    bool started_ = false;
};

}  // namespace qk::sped::epc
