#pragma once
// The texts every boleto layout prints for one title, computed once.
#include <string>
#include <vector>

#include "boleto/Boleto.h"
#include "boleto/BoletoFC.h"

namespace qk::boleto {

struct BoletoTexts {
    std::string numero, codigo, linha, local, vencimento, vencimentoSempre, beneficiario, endereco, agencia,
        dataDoc, numDoc, especieDoc, aceite, dataProc, nossoNumero, usoBanco, carteira, especie, valor,
        valorSempre, pagador, pagadorEnd, pagadorDoc, avalista, avalistaNome, avalistaEnd, instrucoes, orientacoes,
        parcela, cedenteEnderecoLinha, cedenteCepCidade, pagadorCepCidade, pagadorLinhas, pagadorCidadeLinha, competencia, valorReais, cedenteDoc;
    std::vector<std::string> instrucoesLinhas;
};

// The title's texts; refuses a barcode that is not 44 digits, naming the document.
BoletoTexts TextsOf(TQkBoletoFCClass& printer, TQkBoleto& boleto, const TQkTitulo& t);

// The prefix of a person's document: "CPF: ", "CNPJ: " or "DOC.: ".
std::string PrefixOf(TQkPessoa p);
std::string BankNumberText(const TQkBanco& b);

}  // namespace qk::boleto
