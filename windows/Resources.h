#pragma once
// Resource numbers of the program's icon, pictures and click sound.

#define QV_IDI_ICON 1

#define QV_IDB_SKIN 101
#define QV_IDB_SPLASH 102
#define QV_IDB_HELP 103
#define QV_IDB_GETLIST 111
#define QV_IDB_START 112
#define QV_IDB_REQUESTS_OFF 113
#define QV_IDB_OPTIONS 114
#define QV_IDB_EXIT 115
#define QV_IDB_SEND 116
#define QV_IDB_STOP 117
#define QV_IDB_REQUESTS_ON 118

#define QV_IDR_CLICK_SOUND 201
