#pragma once

// The data-access layer in one include.
#include "DaoDatabase.h"
#include "DaoEngine.h"
#include "DaoException.h"
#include "DaoQueryDef.h"
#include "DaoRecordset.h"
#include "DaoTableDef.h"
#include "DaoTypes.h"
#include "DaoValueTap.h"
#include "DaoVariant.h"
#include "DaoWorkspace.h"
#include "ServerAddress.h"
#include "SqlRewrite.h"
