#pragma once
// The numeric command, control and resource ids of the program, unchanged from its resource script.
// Fixed: never renumber them. Instruments do not see them, but they are the program's command
// table, and whatever posts a command id to the main window (the frame's forwarders, tests)
// relies on the numbers. Every layer may include this header; it includes nothing.

// The application's name (string resource 57344): every message box's caption, the profile's
// application key, the main window's title.
inline constexpr char kAppName[] = "Tavora全站仪传输软件";

// Resources
#define IDR_MAINFRAME 170
#define IDD_ABOUTBOX 100
#define IDB_SPLASH 131

// Framework commands
#define ID_FILE_NEW 57600
#define ID_FILE_OPEN 57601
#define ID_FILE_SAVE 57603
#define ID_FILE_SAVE_AS 57604
#define ID_FILE_PRINT_SETUP 57606
#define ID_FILE_PRINT 57607
#define ID_FILE_PRINT_DIRECT 57608
#define ID_FILE_PRINT_PREVIEW 57609
#define ID_FILE_MRU_FILE1 57616
#define ID_FILE_MRU_FILE4 57619
#define ID_FILE_MRU_LAST 57631
#define ID_EDIT_COPY 57634
#define ID_EDIT_CUT 57635
#define ID_EDIT_PASTE 57637
#define ID_EDIT_UNDO 57643
#define ID_APP_ABOUT 57664
#define ID_APP_EXIT 57665
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681
#define ID_VIEW_TOOLBAR 59392
#define ID_VIEW_STATUS_BAR 59393

// The system's own commands
#define ID_COM_PARA 32771
#define ID_COM_DOWNLOAD_VXR100 32772
#define ID_USB_PARA 32773
#define ID_USB_DOWNLOAD_VXR100 32774
#define ID_USB_UPLOAD_COORD 32775
#define ID_CONVERT_VXR100_COORD 32776
#define ID_COM_UPLOAD_VXR100 32777
#define ID_CONVERT_TO_VXR100 32778
#define ID_EDIT_COORD 32779
#define ID_EDIT_PCODE 32780
#define ID_CONVERT_DXF 32781
#define ID_CONVERT_PCODE 32782
#define ID_COM_UPLOAD_PCODE 32783
#define ID_COM_DOWNLOAD_VXR200 32784
#define ID_COM_UPLOAD_VXR200 32789
#define ID_COM_UPLOAD_ALIGN2 32790
#define ID_COM_DOWNLOAD_VXR200_2 32791
#define ID_USB_DOWNLOAD_VXR200 32793
#define ID_USB_DOWNLOAD_VXR200_2 32794
#define ID_USB_UPLOAD_ALIGN2 32795
#define ID_USB_UPLOAD_VXR200_CODE 32796
#define ID_CONVERT_VXR200_ANGLE 32797
#define ID_CONVERT_VXR200_COORD 32798
#define ID_USB_UPLOAD_ALIGN3 32799
#define ID_COM_UPLOAD_VXR200_CODE 32800
#define ID_COM_UPLOAD_ALIGN 32801
#define ID_USB_UPLOAD_ALIGN 32802
#define ID_HELP_DOC 32803
#define ID_CONVERT_MEASURE 32804
#define ID_COORD_CORRECT 32806
#define ID_BUTTON32809 32809
#define ID_BUTTON32810 32810
#define ID_MODEL_COMBO 32813

// Control ids handled by the main frame's forwarders
#define IDC_BTN_OPEN 1026
#define IDC_BTN_SAVE 1027
#define IDC_BTN_EXIT 1028
#define IDC_BTN_COMPARA 1029
#define IDC_BTN_DOWNLOAD 1030
#define IDC_BTN_UPLOAD 1031
#define IDC_BTN_EDITCOORD 1032
#define IDC_BTN_EDITPCODE 1033

// Prism-constant correction dialog
#define IDD_COORD_CORRECT 168
#define IDC_OLD_PRISM_CONST 1024
#define IDC_NEW_PRISM_CONST 1025

// COM parameter dialog (IDD_COM_PARA) and USB parameter dialog (IDD_USB_PARA)
#define IDD_COM_PARA 103
#define IDD_USB_PARA 158
#define IDC_PROTOCOL_NONE 1001
#define IDC_PROTOCOL_ACKNAK 1002
#define IDC_COM1 1003
#define IDC_COM2 1004
#define IDC_COM3 1005
#define IDC_COM4 1006
#define IDC_COM5 1007
#define IDC_COM6 1008
#define IDC_BAUD_1200 1009
#define IDC_BAUD_2400 1010
#define IDC_BAUD_4800 1011
#define IDC_BAUD_9600 1012
#define IDC_BAUD_19200 1013
#define IDC_BAUD_38400 1014
#define IDC_BAUD_57600 1015
#define IDC_BAUD_115200 1016
#define IDC_DATABIT_7 1017
#define IDC_DATABIT_8 1018
#define IDC_STOPBIT_1 1019
#define IDC_STOPBIT_2 1020
#define IDC_PARITY_NONE 1021
#define IDC_PARITY_ODD 1022
#define IDC_PARITY_EVEN 1023
#define IDC_RECEIVE_TIMEOUT 1024
#define IDC_ROW_DELAY 1025

// List editing dialogs
#define IDD_COORD_EDIT 159
#define IDD_INPUT_COORD 160
#define IDD_EDIT_COORD 161
#define IDD_UPDATE_COORD 162
#define IDD_PCODE_EDIT 163
#define IDD_INPUT_PCODE 164
#define IDD_EDIT_PCODE 165
#define IDD_UPDATE_PCODE 166
#define IDD_COORD_FORMAT 167
#define IDC_LISTEDIT_BTN_ADD 1000
#define IDC_LISTEDIT_BTN_EDIT 1001
#define IDC_LISTEDIT_BTN_DELETE 1002
#define IDC_LISTEDIT_LIST 1005
#define IDC_COORDFORMAT_ZEPH300 1003
#define IDC_COORDFORMAT_ZEPH600 1004
#define IDC_ROW_EDIT_NAME 1024    // also the code number of the code row dialogs
#define IDC_ROW_EDIT_COORD_X 1025  // m_strX: 坐标E in the ZEPH600 layout, 坐标N in ZEPH300
#define IDC_ROW_EDIT_COORD_Y 1003  // m_strY: 坐标N in the ZEPH600 layout, 坐标E in ZEPH300
#define IDC_ROW_EDIT_COORD_Z 1004
#define IDC_ROW_EDIT_CODE 1026
#define IDC_UPDATE_CHECK_NOSHOW 1006
#define IDC_UPDATE_PCODE_OK 3
#define IDC_UPDATE_PCODE_CANCEL 4
