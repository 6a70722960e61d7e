#pragma once

#include <QtGlobal>

// Resource ids of the window layer and the commands that menus, toolbar and
// keys send.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDD_GAME_SETUP = 133;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDC_STATIC = -1;

inline constexpr int IDC_PLAY_ALONE = 1000;
inline constexpr int IDC_PLAY_TWO = 1001;
inline constexpr int IDC_STONE_BLACK = 1003;
inline constexpr int IDC_STONE_WHITE = 1004;
inline constexpr int IDC_STONE_GROUP = 1010;
inline constexpr int IDC_GAME_GROUP = 1011;
inline constexpr int IDC_AI_SELECT = 1012;
inline constexpr int IDC_RULE_GROUP = 1013;
inline constexpr int IDC_RULE_SELECT = 1014;

inline constexpr int ID_GAME_UNDO = 32771;
inline constexpr int ID_GAME_REPLAY = 32772;
inline constexpr int ID_AI_WAR = 32773;
inline constexpr int ID_GAME_REDO = 32774;
inline constexpr int ID_VIEW_MOVE_NUMBERS = 32775;
inline constexpr int ID_VIEW_COORDINATES = 32776;
inline constexpr int ID_VIEW_HINT = 32790;
inline constexpr int ID_VIEW_MOVE_LIST = 32800;
inline constexpr int ID_GAME_CONTINUE_HERE = 32801;
inline constexpr int ID_VIEW_FORBIDDEN = 32791;
inline constexpr int ID_VIEW_ANALYSIS = 32792;
// Stands in a menu's items for the submenu of A.I 3's steps of strength.
inline constexpr int ID_AI3_LEVEL = 32793;

inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
// The first of the recent files; the others follow it.
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Texts of the window shown in more than one place; translated at use.
inline constexpr const char* kIdleMessage = QT_TRANSLATE_NOOP("Duvo", "준비완료");
inline constexpr const char* kUntitled = QT_TRANSLATE_NOOP("Duvo", "제목없음");
// The file dialogs' filters: game records first, then all files.
inline constexpr const char* kRecordFilter =
    QT_TRANSLATE_NOOP("Duvo", "오목 기보 (*.sgf)|*.sgf|모든 파일 (*.*)|*.*||");
inline constexpr const char* kRecordSuffix = "sgf";
