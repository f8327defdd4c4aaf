#include "platform/ui/ProgramIcons.h"

namespace qk::ui {

namespace {

struct ThemeIcon {
    int index;
    const char* name;
};

// What each index stands for on the forms and actions that use it.
constexpr ThemeIcon kIcons[] = {
    {0, "list-add"},                          // Incluir
    {1, "document-edit"},                     // Alterar, carta de correção
    {2, "edit-delete"},                       // Excluir
    {3, "dialog-cancel"},                     // Cancelar
    {4, "document-save"},                     // Gravar
    {5, "application-exit"},                  // Sair
    {6, "help-about"},                        // Ajuda, Sobre o Sistema
    {7, "edit-find"},                         // Consultar
    {8, "dialog-ok"},                         // Selecionar, Confirmar, Encerrar
    {9, "document-print"},                    // Imprimir, relatórios, etiquetas
    {10, "office-chart-line"},                // alíquotas
    {12, "window-close"},                     // fechar painel
    {13, "go-up"},                            // acima
    {14, "go-down"},                          // abaixo
    {15, "view-financial-account-checking"},  // contas, formas de pagamento
    {16, "view-refresh"},                     // nova versão, movimentos, CFOP
    {17, "document-import"},                  // abrir XML
    {18, "folder-open"},                      // pasta, importar, SPED, pedidos
    {20, "configure"},                        // configurações
    {22, "document-save-as"},                 // cópia de segurança, arquivos, séries
    {25, "security-high"},                    // certificado, prazos
    {27, "package"},                          // itens do estoque
    {29, "system-users"},                     // pessoas, condutores
    {30, "view-barcode"},                     // ponto de venda
    {31, "document-new"},                     // emitir nota, status do serviço
    {32, "tools"},                            // ordem de serviço
    {33, "globe"},                            // cidades, percursos
    {34, "view-list-details"},                // unidades de medida
    {35, "view-financial-account-credit-card"},  // cartão
    {36, "mail-send"},                        // enviar por e-mail
    {39, "car"},                              // veículos
    {40, "document-new"},                     // emitir manifesto
    {43, "view-bank"},                        // bancos, boletos
    {44, "applications-office"},              // logotipo do programa
    {45, "view-financial-list"},              // livro caixa
    {kTableImage, "view-list-details"},       // tabelas
};

}  // namespace

const char* ThemeIconName(int index) {
    for (const auto& icon : kIcons)
        if (icon.index == index) return icon.name;
    return nullptr;
}

}  // namespace qk::ui
