#pragma once
// Every block writer of the file.

#include "sped/common/Bloco9.h"
#include "sped/epc/Bloco0.h"
#include "sped/epc/Bloco1.h"
#include "sped/epc/BlocoA.h"
#include "sped/epc/BlocoC.h"
#include "sped/epc/BlocoD.h"
#include "sped/epc/BlocoF.h"
#include "sped/epc/BlocoI.h"
#include "sped/epc/BlocoM.h"
#include "sped/epc/BlocoP.h"
