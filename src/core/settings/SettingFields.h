#pragma once
// One description per stored setting: its section, its key and the model member that holds
// it. The member's type gives the value's type in the file (QString: text, bool: "1"/"0",
// int: integer), and the model's default member initialisers give the defaults, so the INI
// layer, the CLI and the window bindings all read the same table. A table's order is the
// order in which the values are read and written.

#include <QString>
#include <span>
#include <variant>

#include "core/settings/IniDocument.h"
#include "core/settings/IniFile.h"
#include "core/settings/OverwritePolicy.h"

namespace tolvane::settings {

enum class ValueType { Text, Bool, Integer };

// One of the four stored overwrite-policy flags. Like a group of radio buttons: a flag read
// as 1 selects its policy, a flag read as 0 deselects it if it was selected; so the last
// flag set wins and all four 0 select none. Written as 1 exactly when its policy is chosen.
template <class Model>
struct PolicyFlag {
    OverwritePolicy Model::*member;
    OverwritePolicy standsFor;
};

template <class Model>
struct SettingField {
    const char* section;
    const char* key;
    std::variant<QString Model::*, bool Model::*, int Model::*, PolicyFlag<Model>> member;

    ValueType type() const {
        switch (member.index()) {
            case 0:
                return ValueType::Text;
            case 2:
                return ValueType::Integer;
            default:
                return ValueType::Bool;
        }
    }
};

// Reads every field of `fields`, in order; a missing key or a value that is not a number
// gives the default, which is the member's value in Model{}.
template <class Model>
Model ReadFields(const IniDocument& file, std::span<const SettingField<Model>> fields) {
    const Model defaults{};
    Model model{};
    for (const SettingField<Model>& field : fields) {
        const QString section = QString::fromLatin1(field.section);
        const QString key = QString::fromLatin1(field.key);
        if (auto text = std::get_if<QString Model::*>(&field.member)) {
            model.*(*text) = file.readString(section, key, model.*(*text));
        } else if (auto flag = std::get_if<bool Model::*>(&field.member)) {
            model.*(*flag) = file.readBool(section, key, model.*(*flag));
        } else if (auto number = std::get_if<int Model::*>(&field.member)) {
            model.*(*number) = file.readInteger(section, key, model.*(*number));
        } else {
            const auto& policy = std::get<PolicyFlag<Model>>(field.member);
            OverwritePolicy& current = model.*(policy.member);
            if (file.readBool(section, key, defaults.*(policy.member) == policy.standsFor))
                current = policy.standsFor;
            else if (current == policy.standsFor)
                current = OverwritePolicy::None;
        }
    }
    return model;
}

// The stored text of every field of `fields`, in order, ready for one write.
template <class Model>
QList<IniFile::Value> FieldValues(std::span<const SettingField<Model>> fields, const Model& model) {
    QList<IniFile::Value> values;
    for (const SettingField<Model>& field : fields) {
        QString text;
        if (auto string = std::get_if<QString Model::*>(&field.member))
            text = model.*(*string);
        else if (auto flag = std::get_if<bool Model::*>(&field.member))
            text = IniFlagText(model.*(*flag));
        else if (auto number = std::get_if<int Model::*>(&field.member))
            text = QString::number(model.*(*number));
        else {
            const auto& policy = std::get<PolicyFlag<Model>>(field.member);
            text = IniFlagText(model.*(policy.member) == policy.standsFor);
        }
        values.append({QString::fromLatin1(field.section), QString::fromLatin1(field.key), text});
    }
    return values;
}

// Writes every field of `fields` in one write: all of them, or (when the write is refused,
// with SettingsWriteError) none.
template <class Model>
void WriteFields(IniFile& file, std::span<const SettingField<Model>> fields, const Model& model) {
    file.writeValues(FieldValues(fields, model));
}

}  // namespace tolvane::settings
