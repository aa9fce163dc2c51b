/*
 * Holds the built-in visual styles as constant data. Each style has a table of Entry records
 * pairing a colour name with a hexadecimal colour value, using the sc, sf and cl names of styles.h
 * spelt exactly as the enumerators, misspelt "Catgeory" included. kStyles binds each table to a
 * display name, the system and dark flags, an entry count and the radio/check indicator colours.
 * styles() and styleCount() are the only names reachable from outside the unnamed namespace, and
 * callers walk the array with the two together. Nothing here is computed at run time, and the data
 * has static storage for the whole program.
 */
#include "styletable.h"

#include <iterator>

namespace platform::styletable {

namespace {

// Deep blue panels, steel-blue buttons, white text.
const Entry kCobalt[] = {
    {"scBorder", 0x3B5478}, {"scButtonDisabled", 0x2A3444}, {"scButtonFocused", 0x3A5A8C},
    {"scButtonHot", 0x3D63A0}, {"scButtonNormal", 0x2E4A78}, {"scButtonPressed", 0x1E355A},
    {"scCategoryButtons", 0x1F2A3C}, {"scCategoryButtonsGradientBase", 0x2B4570},
    {"scCategoryButtonsGradientEnd", 0x1F3354}, {"scCategoryPanelGroup", 0x1F2A3C}, {"scComboBox", 0x16202E},
    {"scComboBoxDisabled", 0x222B38}, {"scEdit", 0x16202E}, {"scEditDisabled", 0x222B38}, {"scGrid", 0x1A2433},
    {"scGenericBackground", 0x1F2A3C}, {"scGenericGradientBase", 0x2B4570}, {"scGenericGradientEnd", 0x1B2A44},
    {"scHintGradientBase", 0x4A78C0}, {"scHintGradientEnd", 0x22385C}, {"scListBox", 0x1A2433},
    {"scListBoxDisabled", 0x222B38}, {"scListView", 0x1A2433}, {"scPanel", 0x243247}, {"scPanelDisabled", 0x222B38},
    {"scSplitter", 0x3B5478}, {"scToolBarGradientBase", 0x283A56}, {"scToolBarGradientEnd", 0x1E2C42},
    {"scTreeView", 0x1A2433}, {"scWindow", 0x1F2A3C},
    {"sfButtonTextDisabled", 0x7C8798}, {"sfButtonTextFocused", 0xFFFFFF}, {"sfButtonTextHot", 0xFFFFFF},
    {"sfButtonTextNormal", 0xE6EEF8}, {"sfButtonTextPressed", 0xD0DCEC}, {"sfCaptionTextInactive", 0x8C98AA},
    {"sfCaptionTextNormal", 0xE6EEF8}, {"sfCatgeoryButtonsNormal", 0xE6EEF8}, {"sfCatgeoryButtonsHot", 0xFFFFFF},
    {"sfCatgeoryButtonsSelected", 0xFFE29A}, {"sfCheckBoxTextDisabled", 0x7C8798}, {"sfCheckBoxTextNormal", 0xE6EEF8},
    {"sfComboBoxItemDisabled", 0x6F7A8A}, {"sfComboBoxItemNormal", 0xE6EEF8}, {"sfComboBoxItemSelected", 0xFFFFFF},
    {"sfEditBoxTextDisabled", 0x6F7A8A}, {"sfEditBoxTextFocused", 0xFFFFFF}, {"sfEditBoxTextHot", 0xFFFFFF},
    {"sfEditBoxTextNormal", 0xE6EEF8}, {"sfEditBoxTextSelected", 0xFFFFFF}, {"sfGroupBoxTextDisabled", 0x7C8798},
    {"sfGroupBoxTextNormal", 0xC8D6EA}, {"sfHintTextNormal", 0xF2F6FC}, {"sfListItemTextDisabled", 0x6F7A8A},
    {"sfListItemTextFocused", 0xFFFFFF}, {"sfListItemTextHot", 0xFFFFFF}, {"sfListItemTextNormal", 0xDDE6F2},
    {"sfListItemTextSelected", 0xFFFFFF}, {"sfPanelTextDisabled", 0x7C8798}, {"sfPanelTextNormal", 0xE6EEF8},
    {"sfRadioButtonTextDisabled", 0x7C8798}, {"sfRadioButtonTextNormal", 0xE6EEF8},
    {"sfTabTextActiveNormal", 0xFFFFFF}, {"sfTabTextInactiveNormal", 0xAEBCD0}, {"sfTextLabelDisabled", 0x7C8798},
    {"sfTextLabelNormal", 0xE6EEF8}, {"sfWindowTextDisabled", 0x7C8798}, {"sfWindowTextNormal", 0xE6EEF8},
    {"clBtnFace", 0x2E4A78}, {"clBtnHighlight", 0x4A6EA8}, {"clBtnShadow", 0x15233A}, {"clBtnText", 0xE6EEF8},
    {"clGrayText", 0x7C8798}, {"clHighlight", 0x3D63A0}, {"clHighlightText", 0xFFFFFF}, {"clInfoBk", 0x2E4A78},
    {"clInfoText", 0xF2F6FC}, {"clWindow", 0x1A2433}, {"clWindowText", 0xE6EEF8},
};

// Dark slate-teal panels, cyan buttons.
const Entry kCyanDusk[] = {
    {"scBorder", 0x2F5A63}, {"scButtonDisabled", 0x2A3336}, {"scButtonFocused", 0x2C6873},
    {"scButtonHot", 0x2F7C8A}, {"scButtonNormal", 0x28505A}, {"scButtonPressed", 0x1D3B42},
    {"scCategoryButtons", 0x1C2326}, {"scCategoryButtonsGradientBase", 0x2A5560},
    {"scCategoryButtonsGradientEnd", 0x1E3C44}, {"scCategoryPanelGroup", 0x1C2326}, {"scComboBox", 0x162024},
    {"scComboBoxDisabled", 0x20292C}, {"scEdit", 0x162024}, {"scEditDisabled", 0x20292C}, {"scGrid", 0x192327},
    {"scGenericBackground", 0x1C2326}, {"scGenericGradientBase", 0x2A5560}, {"scGenericGradientEnd", 0x1A3036},
    {"scHintGradientBase", 0x3A8C9A}, {"scHintGradientEnd", 0x1C3940}, {"scListBox", 0x192327},
    {"scListBoxDisabled", 0x20292C}, {"scListView", 0x192327}, {"scPanel", 0x222C30}, {"scPanelDisabled", 0x20292C},
    {"scSplitter", 0x2F5A63}, {"scToolBarGradientBase", 0x24363B}, {"scToolBarGradientEnd", 0x1B282C},
    {"scTreeView", 0x192327}, {"scWindow", 0x1C2326},
    {"sfButtonTextDisabled", 0x6E8488}, {"sfButtonTextFocused", 0xFFFFFF}, {"sfButtonTextHot", 0xFFFFFF},
    {"sfButtonTextNormal", 0xD8F1F5}, {"sfButtonTextPressed", 0xBFE3EA}, {"sfCaptionTextInactive", 0x7E9499},
    {"sfCaptionTextNormal", 0xD8F1F5}, {"sfCatgeoryButtonsNormal", 0xD8F1F5}, {"sfCatgeoryButtonsHot", 0xFFFFFF},
    {"sfCatgeoryButtonsSelected", 0x8FF0FF}, {"sfCheckBoxTextDisabled", 0x6E8488}, {"sfCheckBoxTextNormal", 0xD8F1F5},
    {"sfComboBoxItemDisabled", 0x647A7E}, {"sfComboBoxItemNormal", 0xD8F1F5}, {"sfComboBoxItemSelected", 0xFFFFFF},
    {"sfEditBoxTextDisabled", 0x647A7E}, {"sfEditBoxTextFocused", 0xFFFFFF}, {"sfEditBoxTextHot", 0xFFFFFF},
    {"sfEditBoxTextNormal", 0xD8F1F5}, {"sfEditBoxTextSelected", 0xFFFFFF}, {"sfGroupBoxTextDisabled", 0x6E8488},
    {"sfGroupBoxTextNormal", 0x9FDCE6}, {"sfHintTextNormal", 0xE8F8FA}, {"sfListItemTextDisabled", 0x647A7E},
    {"sfListItemTextFocused", 0xFFFFFF}, {"sfListItemTextHot", 0xFFFFFF}, {"sfListItemTextNormal", 0xCFE8EC},
    {"sfListItemTextSelected", 0xFFFFFF}, {"sfPanelTextDisabled", 0x6E8488}, {"sfPanelTextNormal", 0xD8F1F5},
    {"sfRadioButtonTextDisabled", 0x6E8488}, {"sfRadioButtonTextNormal", 0xD8F1F5},
    {"sfTabTextActiveNormal", 0xFFFFFF}, {"sfTabTextInactiveNormal", 0x9DB8BD}, {"sfTextLabelDisabled", 0x6E8488},
    {"sfTextLabelNormal", 0xD8F1F5}, {"sfWindowTextDisabled", 0x6E8488}, {"sfWindowTextNormal", 0xD8F1F5},
    {"clBtnFace", 0x28505A}, {"clBtnHighlight", 0x3A7380}, {"clBtnShadow", 0x12262B}, {"clBtnText", 0xD8F1F5},
    {"clGrayText", 0x6E8488}, {"clHighlight", 0x2F7C8A}, {"clHighlightText", 0xFFFFFF}, {"clInfoBk", 0x28505A},
    {"clInfoText", 0xE8F8FA}, {"clWindow", 0x192327}, {"clWindowText", 0xD8F1F5},
};

// Light slate-grey panels with emerald accents, dark text.
const Entry kEmerald[] = {
    {"scBorder", 0x9AA8B2}, {"scButtonDisabled", 0xE3E7EA}, {"scButtonFocused", 0xB5DCCB},
    {"scButtonHot", 0xBFE6D3}, {"scButtonNormal", 0xCDD6DC}, {"scButtonPressed", 0x9FD3BA},
    {"scCategoryButtons", 0xE8ECEF}, {"scCategoryButtonsGradientBase", 0xD4E9DE},
    {"scCategoryButtonsGradientEnd", 0xBCD9CA}, {"scCategoryPanelGroup", 0xE8ECEF}, {"scComboBox", 0xFFFFFF},
    {"scComboBoxDisabled", 0xEEF1F3}, {"scEdit", 0xFFFFFF}, {"scEditDisabled", 0xEEF1F3}, {"scGrid", 0xFFFFFF},
    {"scGenericBackground", 0xE8ECEF}, {"scGenericGradientBase", 0xD4E9DE}, {"scGenericGradientEnd", 0xBCD9CA},
    {"scHintGradientBase", 0xF4FBF7}, {"scHintGradientEnd", 0xDCEFE5}, {"scListBox", 0xFFFFFF},
    {"scListBoxDisabled", 0xEEF1F3}, {"scListView", 0xFFFFFF}, {"scPanel", 0xDDE3E7}, {"scPanelDisabled", 0xE3E7EA},
    {"scSplitter", 0x9AA8B2}, {"scToolBarGradientBase", 0xE6EBEE}, {"scToolBarGradientEnd", 0xD3DBE0},
    {"scTreeView", 0xFFFFFF}, {"scWindow", 0xE8ECEF},
    {"sfButtonTextDisabled", 0x8C979E}, {"sfButtonTextFocused", 0x0E3B28}, {"sfButtonTextHot", 0x0E3B28},
    {"sfButtonTextNormal", 0x1E2A30}, {"sfButtonTextPressed", 0x0E3B28}, {"sfCaptionTextInactive", 0x6E7A82},
    {"sfCaptionTextNormal", 0x1E2A30}, {"sfCatgeoryButtonsNormal", 0x1E2A30}, {"sfCatgeoryButtonsHot", 0x0E3B28},
    {"sfCatgeoryButtonsSelected", 0x0B5A38}, {"sfCheckBoxTextDisabled", 0x8C979E}, {"sfCheckBoxTextNormal", 0x1E2A30},
    {"sfComboBoxItemDisabled", 0x8C979E}, {"sfComboBoxItemNormal", 0x1E2A30}, {"sfComboBoxItemSelected", 0xFFFFFF},
    {"sfEditBoxTextDisabled", 0x8C979E}, {"sfEditBoxTextFocused", 0x1E2A30}, {"sfEditBoxTextHot", 0x1E2A30},
    {"sfEditBoxTextNormal", 0x1E2A30}, {"sfEditBoxTextSelected", 0xFFFFFF}, {"sfGroupBoxTextDisabled", 0x8C979E},
    {"sfGroupBoxTextNormal", 0x1F6B4A}, {"sfHintTextNormal", 0x1E2A30}, {"sfListItemTextDisabled", 0x8C979E},
    {"sfListItemTextFocused", 0x1E2A30}, {"sfListItemTextHot", 0x0E3B28}, {"sfListItemTextNormal", 0x1E2A30},
    {"sfListItemTextSelected", 0xFFFFFF}, {"sfPanelTextDisabled", 0x8C979E}, {"sfPanelTextNormal", 0x1E2A30},
    {"sfRadioButtonTextDisabled", 0x8C979E}, {"sfRadioButtonTextNormal", 0x1E2A30},
    {"sfTabTextActiveNormal", 0x0E3B28}, {"sfTabTextInactiveNormal", 0x4A565E}, {"sfTextLabelDisabled", 0x8C979E},
    {"sfTextLabelNormal", 0x1E2A30}, {"sfWindowTextDisabled", 0x8C979E}, {"sfWindowTextNormal", 0x1E2A30},
    {"clBtnFace", 0xCDD6DC}, {"clBtnHighlight", 0xF4F7F9}, {"clBtnShadow", 0x9AA8B2}, {"clBtnText", 0x1E2A30},
    {"clGrayText", 0x8C979E}, {"clHighlight", 0x2E9E6E}, {"clHighlightText", 0xFFFFFF}, {"clInfoBk", 0xF4FBF7},
    {"clInfoText", 0x1E2A30}, {"clWindow", 0xFFFFFF}, {"clWindowText", 0x1E2A30},
};

// Graphite-grey panels with golden accents.
const Entry kGolden[] = {
    {"scBorder", 0x4D4D52}, {"scButtonDisabled", 0x36363A}, {"scButtonFocused", 0x4A4740},
    {"scButtonHot", 0x5A4E32}, {"scButtonNormal", 0x3E3E42}, {"scButtonPressed", 0x2A2A2D},
    {"scCategoryButtons", 0x2B2B2D}, {"scCategoryButtonsGradientBase", 0x45423C},
    {"scCategoryButtonsGradientEnd", 0x34322E}, {"scCategoryPanelGroup", 0x2B2B2D}, {"scComboBox", 0x1F1F21},
    {"scComboBoxDisabled", 0x2A2A2C}, {"scEdit", 0x1F1F21}, {"scEditDisabled", 0x2A2A2C}, {"scGrid", 0x252527},
    {"scGenericBackground", 0x2B2B2D}, {"scGenericGradientBase", 0xC9A13B}, {"scGenericGradientEnd", 0x8F7026},
    {"scHintGradientBase", 0x3E3E42}, {"scHintGradientEnd", 0x2F2F32}, {"scListBox", 0x252527},
    {"scListBoxDisabled", 0x2A2A2C}, {"scListView", 0x252527}, {"scPanel", 0x323235}, {"scPanelDisabled", 0x2E2E30},
    {"scSplitter", 0x4D4D52}, {"scToolBarGradientBase", 0x3A3A3D}, {"scToolBarGradientEnd", 0x2C2C2F},
    {"scTreeView", 0x252527}, {"scWindow", 0x2B2B2D},
    {"sfButtonTextDisabled", 0x7E7B75}, {"sfButtonTextFocused", 0xFFD36B}, {"sfButtonTextHot", 0xFFD36B},
    {"sfButtonTextNormal", 0xE8E4DA}, {"sfButtonTextPressed", 0xF0C75E}, {"sfCaptionTextInactive", 0x8A877F},
    {"sfCaptionTextNormal", 0xE8E4DA}, {"sfCatgeoryButtonsNormal", 0xE8E4DA}, {"sfCatgeoryButtonsHot", 0xFFD36B},
    {"sfCatgeoryButtonsSelected", 0xFFC940}, {"sfCheckBoxTextDisabled", 0x7E7B75}, {"sfCheckBoxTextNormal", 0xE8E4DA},
    {"sfComboBoxItemDisabled", 0x74716B}, {"sfComboBoxItemNormal", 0xEDEAE3}, {"sfComboBoxItemSelected", 0xFFFFFF},
    {"sfEditBoxTextDisabled", 0x74716B}, {"sfEditBoxTextFocused", 0xFFFFFF}, {"sfEditBoxTextHot", 0xFFFFFF},
    {"sfEditBoxTextNormal", 0xEDEAE3}, {"sfEditBoxTextSelected", 0xFFFFFF}, {"sfGroupBoxTextDisabled", 0x7E7B75},
    {"sfGroupBoxTextNormal", 0xE0B850}, {"sfHintTextNormal", 0xF3EFE6}, {"sfListItemTextDisabled", 0x74716B},
    {"sfListItemTextFocused", 0xFFFFFF}, {"sfListItemTextHot", 0xFFD36B}, {"sfListItemTextNormal", 0xE8E4DA},
    {"sfListItemTextSelected", 0xFFFFFF}, {"sfPanelTextDisabled", 0x7E7B75}, {"sfPanelTextNormal", 0xE8E4DA},
    {"sfRadioButtonTextDisabled", 0x7E7B75}, {"sfRadioButtonTextNormal", 0xE8E4DA},
    {"sfTabTextActiveNormal", 0xFFD36B}, {"sfTabTextInactiveNormal", 0xB8B4AA}, {"sfTextLabelDisabled", 0x7E7B75},
    {"sfTextLabelNormal", 0xE8E4DA}, {"sfWindowTextDisabled", 0x7E7B75}, {"sfWindowTextNormal", 0xE8E4DA},
    {"clBtnFace", 0x3E3E42}, {"clBtnHighlight", 0x5A5A60}, {"clBtnShadow", 0x1E1E20}, {"clBtnText", 0xE8E4DA},
    {"clGrayText", 0x7E7B75}, {"clHighlight", 0xB08A2E}, {"clHighlightText", 0xFFFFFF}, {"clInfoBk", 0x3E3E42},
    {"clInfoText", 0xF3EFE6}, {"clWindow", 0x252527}, {"clWindowText", 0xEDEAE3},
};

// Light icy-blue panels, dark blue text.
const Entry kIceberg[] = {
    {"scBorder", 0xA7B9CC}, {"scButtonDisabled", 0xE6ECF2}, {"scButtonFocused", 0xB8D2EE},
    {"scButtonHot", 0xC2DAF2}, {"scButtonNormal", 0xD7E3EF}, {"scButtonPressed", 0xA8C8EA},
    {"scCategoryButtons", 0xEEF3F8}, {"scCategoryButtonsGradientBase", 0xDCE8F4},
    {"scCategoryButtonsGradientEnd", 0xC6D8EB}, {"scCategoryPanelGroup", 0xEEF3F8}, {"scComboBox", 0xFFFFFF},
    {"scComboBoxDisabled", 0xF0F4F8}, {"scEdit", 0xFFFFFF}, {"scEditDisabled", 0xF0F4F8}, {"scGrid", 0xFFFFFF},
    {"scGenericBackground", 0xEEF3F8}, {"scGenericGradientBase", 0xDCE8F4}, {"scGenericGradientEnd", 0xC6D8EB},
    {"scHintGradientBase", 0xFFFFFF}, {"scHintGradientEnd", 0xDCE8F4}, {"scListBox", 0xFFFFFF},
    {"scListBoxDisabled", 0xF0F4F8}, {"scListView", 0xFFFFFF}, {"scPanel", 0xE4ECF4}, {"scPanelDisabled", 0xE6ECF2},
    {"scSplitter", 0xA7B9CC}, {"scToolBarGradientBase", 0xEDF3F9}, {"scToolBarGradientEnd", 0xD9E5F1},
    {"scTreeView", 0xFFFFFF}, {"scWindow", 0xEEF3F8},
    {"sfButtonTextDisabled", 0x8A9BAC}, {"sfButtonTextFocused", 0x0B2540}, {"sfButtonTextHot", 0x0B2540},
    {"sfButtonTextNormal", 0x17324D}, {"sfButtonTextPressed", 0x0B2540}, {"sfCaptionTextInactive", 0x6F8296},
    {"sfCaptionTextNormal", 0x17324D}, {"sfCatgeoryButtonsNormal", 0x17324D}, {"sfCatgeoryButtonsHot", 0x0B2540},
    {"sfCatgeoryButtonsSelected", 0x0B3D7A}, {"sfCheckBoxTextDisabled", 0x8A9BAC}, {"sfCheckBoxTextNormal", 0x17324D},
    {"sfComboBoxItemDisabled", 0x8A9BAC}, {"sfComboBoxItemNormal", 0x17324D}, {"sfComboBoxItemSelected", 0xFFFFFF},
    {"sfEditBoxTextDisabled", 0x8A9BAC}, {"sfEditBoxTextFocused", 0x17324D}, {"sfEditBoxTextHot", 0x17324D},
    {"sfEditBoxTextNormal", 0x17324D}, {"sfEditBoxTextSelected", 0xFFFFFF}, {"sfGroupBoxTextDisabled", 0x8A9BAC},
    {"sfGroupBoxTextNormal", 0x2A5A8C}, {"sfHintTextNormal", 0x17324D}, {"sfListItemTextDisabled", 0x8A9BAC},
    {"sfListItemTextFocused", 0x17324D}, {"sfListItemTextHot", 0x0B2540}, {"sfListItemTextNormal", 0x17324D},
    {"sfListItemTextSelected", 0xFFFFFF}, {"sfPanelTextDisabled", 0x8A9BAC}, {"sfPanelTextNormal", 0x17324D},
    {"sfRadioButtonTextDisabled", 0x8A9BAC}, {"sfRadioButtonTextNormal", 0x17324D},
    {"sfTabTextActiveNormal", 0x0B2540}, {"sfTabTextInactiveNormal", 0x4A6480}, {"sfTextLabelDisabled", 0x8A9BAC},
    {"sfTextLabelNormal", 0x17324D}, {"sfWindowTextDisabled", 0x8A9BAC}, {"sfWindowTextNormal", 0x17324D},
    {"clBtnFace", 0xD7E3EF}, {"clBtnHighlight", 0xF7FAFD}, {"clBtnShadow", 0xA7B9CC}, {"clBtnText", 0x17324D},
    {"clGrayText", 0x8A9BAC}, {"clHighlight", 0x3A7BC8}, {"clHighlightText", 0xFFFFFF}, {"clInfoBk", 0xFFFFFF},
    {"clInfoText", 0x17324D}, {"clWindow", 0xFFFFFF}, {"clWindowText", 0x17324D},
};

// The unstyled Windows look: the classic system colours.
const Entry kWindows[] = {
    {"scBorder", 0xA0A0A0}, {"scButtonDisabled", 0xF0F0F0}, {"scButtonFocused", 0xE5F1FB},
    {"scButtonHot", 0xE5F1FB}, {"scButtonNormal", 0xF0F0F0}, {"scButtonPressed", 0xCCE4F7},
    {"scCategoryButtons", 0xFFFFFF}, {"scCategoryButtonsGradientBase", 0xF0F0F0},
    {"scCategoryButtonsGradientEnd", 0xE3E3E3}, {"scCategoryPanelGroup", 0xF0F0F0}, {"scComboBox", 0xFFFFFF},
    {"scComboBoxDisabled", 0xF0F0F0}, {"scEdit", 0xFFFFFF}, {"scEditDisabled", 0xF0F0F0}, {"scGrid", 0xFFFFFF},
    {"scGenericBackground", 0xF0F0F0}, {"scGenericGradientBase", 0xF0F0F0}, {"scGenericGradientEnd", 0xE3E3E3},
    {"scHintGradientBase", 0xFFFFE1}, {"scHintGradientEnd", 0xFFFFE1}, {"scListBox", 0xFFFFFF},
    {"scListBoxDisabled", 0xF0F0F0}, {"scListView", 0xFFFFFF}, {"scPanel", 0xF0F0F0}, {"scPanelDisabled", 0xF0F0F0},
    {"scSplitter", 0xF0F0F0}, {"scToolBarGradientBase", 0xF0F0F0}, {"scToolBarGradientEnd", 0xE3E3E3},
    {"scTreeView", 0xFFFFFF}, {"scWindow", 0xF0F0F0},
    {"sfButtonTextDisabled", 0x6D6D6D}, {"sfButtonTextFocused", 0x000000}, {"sfButtonTextHot", 0x000000},
    {"sfButtonTextNormal", 0x000000}, {"sfButtonTextPressed", 0x000000}, {"sfCaptionTextInactive", 0x6D6D6D},
    {"sfCaptionTextNormal", 0x000000}, {"sfCatgeoryButtonsNormal", 0x000000}, {"sfCatgeoryButtonsHot", 0x000000},
    {"sfCatgeoryButtonsSelected", 0x000000}, {"sfCheckBoxTextDisabled", 0x6D6D6D}, {"sfCheckBoxTextNormal", 0x000000},
    {"sfComboBoxItemDisabled", 0x6D6D6D}, {"sfComboBoxItemNormal", 0x000000}, {"sfComboBoxItemSelected", 0xFFFFFF},
    {"sfEditBoxTextDisabled", 0x6D6D6D}, {"sfEditBoxTextFocused", 0x000000}, {"sfEditBoxTextHot", 0x000000},
    {"sfEditBoxTextNormal", 0x000000}, {"sfEditBoxTextSelected", 0xFFFFFF}, {"sfGroupBoxTextDisabled", 0x6D6D6D},
    {"sfGroupBoxTextNormal", 0x000000}, {"sfHintTextNormal", 0x000000}, {"sfListItemTextDisabled", 0x6D6D6D},
    {"sfListItemTextFocused", 0x000000}, {"sfListItemTextHot", 0x000000}, {"sfListItemTextNormal", 0x000000},
    {"sfListItemTextSelected", 0xFFFFFF}, {"sfPanelTextDisabled", 0x6D6D6D}, {"sfPanelTextNormal", 0x000000},
    {"sfRadioButtonTextDisabled", 0x6D6D6D}, {"sfRadioButtonTextNormal", 0x000000},
    {"sfTabTextActiveNormal", 0x000000}, {"sfTabTextInactiveNormal", 0x000000}, {"sfTextLabelDisabled", 0x6D6D6D},
    {"sfTextLabelNormal", 0x000000}, {"sfWindowTextDisabled", 0x6D6D6D}, {"sfWindowTextNormal", 0x000000},
    {"clBtnFace", 0xF0F0F0}, {"clBtnHighlight", 0xFFFFFF}, {"clBtnShadow", 0xA0A0A0}, {"clBtnText", 0x000000},
    {"clGrayText", 0x6D6D6D}, {"clHighlight", 0x0078D7}, {"clHighlightText", 0xFFFFFF}, {"clInfoBk", 0xFFFFE1},
    {"clInfoText", 0x000000}, {"clWindow", 0xFFFFFF}, {"clWindowText", 0x000000},
};

// Expands to the .entries and .count designators for one table. The array name decays to a pointer
// to its first Entry, and the count comes from std::size at compile time, so adding or removing a
// line in, say, kCobalt updates its count without a hand-written number that could drift. C++
// requires designated initializers in the order the struct declares its members, so each use has
// to stay between .dark and .indicator as written below. The #undef after kStyles keeps this short
// macro name from reaching any code that follows.
#define ENTRIES(table) .entries = table, .count = int(std::size(table))
// Order matters to anything that lists styles in table order, as the header says styleNames does,
// and "Windows" comes first as the one record with system set. The header's find compares names
// without regard to case, so names here should stay distinct even when case is ignored. Dark is
// set only for Cobalt XEMedia, Cyan Dusk and Golden Graphite 2, whose window and panel colours are
// the dark ones. Indicator colours are literal values, not lookups into the tables. Every fill
// equals that style's scEdit (0x16202E in Cobalt, 0xFFFFFF in Windows), so editing scEdit alone
// leaves the indicators as they were.
const Style kStyles[] = {
    {.name = "Windows", .system = true, .dark = false, ENTRIES(kWindows),
     .indicator = {.rim = 0x333333, .fill = 0xFFFFFF, .mark = 0x1F1F1F}},
    {.name = "Cobalt XEMedia", .system = false, .dark = true, ENTRIES(kCobalt),
     .indicator = {.rim = 0xC4D0E2, .fill = 0x16202E, .mark = 0xFFE29A}},
    {.name = "Cyan Dusk", .system = false, .dark = true, ENTRIES(kCyanDusk),
     .indicator = {.rim = 0xB4CFD4, .fill = 0x162024, .mark = 0x8FF0FF}},
    {.name = "Emerald Light Slate", .system = false, .dark = false, ENTRIES(kEmerald),
     .indicator = {.rim = 0x4A565E, .fill = 0xFFFFFF, .mark = 0x1F6B4A}},
    {.name = "Golden Graphite 2", .system = false, .dark = true, ENTRIES(kGolden),
     .indicator = {.rim = 0xB8B4AA, .fill = 0x1F1F21, .mark = 0xFFC940}},
    {.name = "Iceberg Classico", .system = false, .dark = false, ENTRIES(kIceberg),
     .indicator = {.rim = 0x4A6480, .fill = 0xFFFFFF, .mark = 0x2A5A8C}},
};
#undef ENTRIES

} // namespace

// Returns a pointer to the first record of kStyles. The array has no terminating record, so
// callers must stop at styleCount() and use indices 0 to styleCount() - 1. The array is const with
// static storage, so the returned pointer can be kept and shared for the life of the program.
// Records appear in the same order as in kStyles, with "Windows" at index 0.
const Style *styles()
{
    return kStyles;
}

// Counts the records in kStyles with std::size at compile time, which gives 6 for the table above.
// Adding a record to kStyles is therefore enough for it to be counted, with nothing else in this
// file to update.
int styleCount()
{
    // std::size yields a size_t. The int cast matches the int .count fields built the same way and
    // the int indices callers use with styles(). It cannot overflow for a table of this length.
    return int(std::size(kStyles));
}

} // namespace platform::styletable
