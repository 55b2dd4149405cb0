// The settings record, its file and the campaign, as the play screen's sources include them.
#pragma once

// The record's header and the match's both define maxNoProgressOption (the same 6). Within these
// sources the record's copy goes by another name, so that both headers can be included together.
#define maxNoProgressOption recordMaxNoProgressOption
#include "app/settings.h"
#include "app/settings_file.h"
#include "campaign/campaign.h"
#undef maxNoProgressOption
