// The rows of the message tables: every text of the user interface by id, in
// English and in Russian, with the placeholders that the context fills when
// it builds its table.
#pragma once
#include <vector>

enum class FillKind {
    Message,      // the text of another message id
    Text,         // a literal text
    ProductName,  // the product name
    WebHost,      // the product's web host
    HostProduct,  // the host product's name
};

struct MessageFill {
    int n;  // fills "$d<n>"
    FillKind kind;
    int id = 0;                    // for FillKind::Message
    const wchar_t* text = nullptr; // for FillKind::Text
};

struct MessageRow {
    int id;
    const wchar_t* text;
    std::vector<MessageFill> fills;
    bool upperCase = false;  // the text is converted to capitals once filled
};

// Rows in ascending id order; both tables hold the same ids.
const std::vector<MessageRow>& EnglishMessageRows();
const std::vector<MessageRow>& RussianMessageRows();

// The settings folder's name (message IDS_SETTINGS_FOLDER), the same in both languages.
extern const wchar_t* const kSettingsFolderName;
