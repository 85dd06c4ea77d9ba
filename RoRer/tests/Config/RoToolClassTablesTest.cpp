// The built-in tool classes against their tables, transcribed on their own into tool_*.csv: the classes and
// bases registered under their names, each family base's fields, initial values and accessors, and each class
// built on the engine: its descriptor (settings, read and write orders, measurements and feature outputs),
// accessors and lookups.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoBuiltInToolClasses.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Compares the tool class tables compiled into the library with rows read from CSV files. ReadCsv
// keys each row by the header line, RowsOf and Column pick out what a check needs, and helpers
// such as Describe, SettingKind and Steps put the library's values into the wording of the files.
// The tests expand the library's list macros with local macros, because names and accessor forms
// exist there as macro arguments. Fields, settings and steps are compared in order, while
// accessors and lookups are matched by name and then counted, so neither side can hold an entry
// the other lacks.
typedef std::map<std::string, std::string> CsvRow;

// The rows of a table file, each as column name to text (fields may be quoted, with "" for a quote).
std::vector<CsvRow> ReadCsv(const std::string& name)
{
    // RO_MODEL_TABLES_DIR has to be a string literal, since it is joined with "/" by placing the
    // two side by side.
    std::ifstream file(std::string(RO_MODEL_TABLES_DIR "/") + name);
    // A file that can't be opened is recorded as a failure and gives no rows: lines stays empty,
    // so the loop that uses the header isn't entered.
    EXPECT_TRUE(file.is_open()) << name;
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line))
    {
        // One empty field is there from the start, so back() is valid at once and an empty line
        // gives one empty field.
        std::vector<std::string> fields(1);
        // The quote state starts anew on each line, so a quoted field can't contain a line break.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i)
        {
            const char c = line[i];
            // The doubled quote has to be tested before the single one, or its first half would
            // end the field. For example "a ""b"", c",d gives the two fields a "b", c and d.
            if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        lines.push_back(fields);
    }
    std::vector<CsvRow> rows;
    for (size_t i = 1; i < lines.size(); ++i)
    {
        CsvRow row;
        // A row shorter than the header lacks its last columns, and asking for one with at()
        // throws. Fields beyond the header are dropped.
        for (size_t c = 0; c < lines[0].size() && c < lines[i].size(); ++c)
            row[lines[0][c]] = lines[i][c];
        rows.push_back(row);
    }
    return rows;
}

// Selects the rows whose column equals the value exactly and keeps their order in the file, which
// the comparisons by position rely on. A column name that doesn't exist throws instead of giving
// an empty result.
std::vector<CsvRow> RowsOf(const std::vector<CsvRow>& rows, const char* column, const std::string& value)
{
    std::vector<CsvRow> selected;
    for (const CsvRow& row : rows)
        if (row.at(column) == value)
            selected.push_back(row);
    return selected;
}

// The accessor form as the tables name it: the beginnings of the table's text that name it.
std::vector<std::string> FormWords(const std::string& form)
{
    // Several forms share one wording, so the tables can't tell SET from SYNCSET. CSET has two
    // possible beginnings, and either is accepted.
    static const std::map<std::string, std::vector<std::string>> words = {
        {"FIELD", {"plain getter"}},          {"HANDLE", {"plain getter"}},
        {"SET", {"guarded setter"}},          {"PSET", {"plain setter"}},
        {"SSET", {"option-guarded setter"}},  {"GET", {"synchronising getter"}},
        {"COUNT", {"synchronising getter"}},  {"AT", {"synchronising getter"}},
        {"STREAMAT", {"synchronising getter"}}, {"ANCHORON", {"synchronising getter"}},
        {"CSET", {"limit-guarded", "plain setter with a limit"}}, {"ANCHORUSED", {"synchronising getter"}},
        {"HANDLEAT", {"tool, index; borrowed handle"}}, {"OWNEDFIELD", {"plain getter"}},
        {"OWNEDSET", {"guarded setter"}},     {"SYNCSET", {"guarded setter"}},
        {"LSET", {"limit-guarded"}},          {"REPLACE", {"replacing setter"}}};
    // A form that isn't listed stands for itself, so it matches when the table's text starts with
    // that very word.
    return words.count(form) ? words.at(form) : std::vector<std::string>{form};
}

// Whether the table's text names the accessor form.
bool Names(const std::string& text, const std::vector<std::string>& form)
{
    for (const std::string& words : form)
        if (text.rfind(words, 0) == 0)
            return true;
    return false;
}

// A table's initial value without enumerator names and parentheses: "step RO_DATA_STEP_PROFILE (2), id 0"
// reads "step 2, id 0".
std::string Plain(const std::string& text)
{
    // The inner replacement removes the enumerator name with the space after it and the outer one
    // the parentheses: "step RO_DATA_STEP_PROFILE (2), id 0" becomes "step (2), id 0" and then
    // "step 2, id 0".
    return std::regex_replace(std::regex_replace(text, std::regex("RO_[A-Z_]+ "), ""), std::regex("[()]"), "");
}

// The Describe overloads give a field's value in the words of the table's initial column.
// xFIELD_VALUE calls them without naming the type, so a base field of a new kind needs an overload
// here.
std::string Describe(kArrayList list)
{
    return kArrayList_Count(list) == 0 ? "empty" : "holds " + std::to_string(kArrayList_Count(list));
}

std::string Describe(RoDataStream stream)
{
    return "step " + std::to_string(stream.step) + ", id " + std::to_string(stream.id);
}

std::string Describe(k32s value)
{
    return std::to_string(value);
}

// An accessor as the library's macros list it: its name, and the beginnings that the table's text
// for it may have.
struct Accessor
{
    std::string name;
    std::vector<std::string> form;
};

// Gives the table's word for the kind of a setting. Integer and Count share one word, so the table
// doesn't separate them. An empty result means that no word fits, and the comparison with the
// table then fails.
std::string SettingKind(const RoToolSetting& setting)
{
    switch (setting.kind)
    {
    case RoToolSettingKind::Integer:
    case RoToolSettingKind::Count:
        return "integer";
    case RoToolSettingKind::Enumeration:
        return "enumeration";
    case RoToolSettingKind::Number:
        return "number";
    case RoToolSettingKind::Flag:
        return "flag";
    case RoToolSettingKind::Record:
        return "record";
    case RoToolSettingKind::Object:
        return std::string("object ") + setting.element.className;
    case RoToolSettingKind::Objects:
        // The number of objects isn't stored, so it is derived from the size in bytes: with 8-byte
        // handles, 16 means two and 32 means four.
        return setting.size == 2 * sizeof(kObject) ? "two" : setting.size == 4 * sizeof(kObject) ? "four" : "";
    }
    return "";
}

// Gives the words a rule's text begins with. "optional" is also the beginning of "optional with
// default", so a comparison of beginnings can't separate these two and needs the second check made
// in the test below.
std::string RuleWords(RoToolReadRule rule)
{
    switch (rule)
    {
    case RoToolReadRule::Required:
        return "required";
    case RoToolReadRule::Optional:
        return "optional";
    case RoToolReadRule::Default:
        return "optional with default";
    case RoToolReadRule::ReadOnly:
        return "read only";
    }
    return "";
}

// Joins the steps with semicolons. A null step marks the place where the base's own children come,
// so the steps A, null and B give "A;BASE;B". A count of 0 gives an empty string.
std::string Steps(const kChar* const* steps, kSize count)
{
    std::string joined;
    for (kSize i = 0; i < count; ++i)
        joined += std::string(i ? ";" : "") + (steps[i] ? steps[i] : "BASE");
    return joined;
}

// The descriptors hold pointers to the type variables and not the types, so the names can be read
// only after the classes have been registered.
std::string TypeNames(kType* const* types, kSize count)
{
    std::string joined;
    for (kSize i = 0; i < count; ++i)
        joined += std::string(i ? ";" : "") + kType_Name(*types[i]);
    return joined;
}

// Joins one column of the rows with the same separator as Steps and TypeNames, so that a whole
// list is compared as one string, order included.
std::string Column(const std::vector<CsvRow>& rows, const char* column)
{
    std::string joined;
    for (size_t i = 0; i < rows.size(); ++i)
        joined += std::string(i ? ";" : "") + rows[i].at(column);
    return joined;
}

// Adds the class table to the configuration fixture. The tests that need a sensor or registered
// types use it, while those that just read tables are plain tests and load the files themselves.
class ToolClassTables : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        classes = ReadCsv("tool_classes.csv");
    }

    std::vector<CsvRow> classes;
};
} // namespace

// The 28 rows are the 25 classes plus the 3 bases, which have RoTool as their own base. Fixed
// totals make a table that lost or gained rows fail here, even where other tests would simply loop
// over fewer rows.
TEST(RoToolClassTables, HoldTwentyFiveClassesOnThreeBases)
{
    const std::vector<CsvRow> classes = ReadCsv("tool_classes.csv");
    EXPECT_EQ(RowsOf(classes, "base", "RoTool").size(), 3u);
    EXPECT_EQ(classes.size(), 28u);
    EXPECT_EQ(RowsOf(classes, "element", "").size(), 3u + 1u); // the bases and the rivet
    EXPECT_EQ(ReadCsv("tool_settings.csv").size(), 147u);
}

TEST_F(ToolClassTables, EveryClassIsRegisteredUnderItsNameOnItsBase)
{
    for (const CsvRow& row : classes)
    {
        SCOPED_TRACE(row.at("class"));
        const kType type = kAssembly_FindType(assembly, row.at("class").c_str());
        // This has to be a fatal assertion, because the next line reads through the type. It ends
        // the test at the first class that is missing.
        ASSERT_NE(type, kNULL);
        EXPECT_STREQ(kType_Name(xkType_CastMin(type)->bases[0]), row.at("base").c_str());
    }
}

TEST_F(ToolClassTables, FamilyBasesMatchTheirFieldsInitialValuesAndAccessors)
{
    const std::vector<CsvRow> fields = ReadCsv("tool_base_fields.csv");
    const std::vector<CsvRow> operations = ReadCsv("tool_base_operations.csv");
    sensor->configValid = kTRUE;

// These helpers turn each entry of a family's lists into a name, a described value or an Accessor.
// xFIELD_VALUE uses the variable obj, so it works only inside xFAMILY, where obj is declared.
#define xFIELD_NAME(TYPE, NAME) #NAME,
#define xFIELD_VALUE(TYPE, NAME) Describe(obj->NAME),
#define xACCESSOR(CLASS, FORM, NAME, ...) Accessor{#NAME, FormWords(#FORM)},
// The check is a macro because the base name is needed both as text and as part of the class and
// cast names. It compares the field names in order, then the values of a newly constructed tool,
// read straight from its fields, then the accessors. For an accessor marked "the same on", the
// form is looked up under its X name, so YAnchor and ZAngleAnchor in a name both turn into
// XAnchor.
#define xFAMILY(BASE, FIELDS, ACCESSORS)                                                                         \
    {                                                                                                            \
        SCOPED_TRACE(#BASE);                                                                                     \
        const std::vector<CsvRow> expected = RowsOf(fields, "base", #BASE);                                      \
        EXPECT_EQ((std::vector<std::string>{FIELDS(xFIELD_NAME)}),                                               \
                  [&] {                                                                                          \
                      std::vector<std::string> names;                                                            \
                      for (const CsvRow& row : expected)                                                         \
                          names.push_back(row.at("field"));                                                      \
                      return names;                                                                              \
                  }());                                                                                          \
        /* The initial values, from a tool of a class on the base. */                                            \
        const CsvRow someClass = RowsOf(classes, "base", #BASE).at(0);                                           \
        RoTool tool = kNULL;                                                                                     \
        ASSERT_EQ(RoTool_Construct(&tool, kAssembly_FindType(assembly, someClass.at("class").c_str()), Sensor(), \
                                   kNULL),                                                                       \
                  kOK);                                                                                          \
        BASE##Class* obj = x##BASE##_CastRaw(tool);                                                              \
        const std::vector<std::string> values = {FIELDS(xFIELD_VALUE)};                                          \
        for (size_t i = 0; i < expected.size() && i < values.size(); ++i)                                        \
            EXPECT_EQ(values[i], Plain(expected[i].at("initial"))) << expected[i].at("field");                   \
        EXPECT_EQ(kObject_Destroy(tool), kOK);                                                                   \
        /* The accessors; "the same on ..." rows take the form of their X anchor's row. */                      \
        std::map<std::string, std::string> forms;                                                                \
        for (const CsvRow& row : RowsOf(operations, "base", #BASE))                                              \
            forms[row.at("operation")] = row.at("form");                                                         \
        const Accessor accessors[] = {ACCESSORS(xACCESSOR)};                                                     \
        size_t listed = 0;                                                                                       \
        for (const Accessor& accessor : accessors)                                                               \
        {                                                                                                        \
            ASSERT_TRUE(forms.count(accessor.name)) << accessor.name;                                            \
            std::string form = forms.at(accessor.name);                                                          \
            if (form.rfind("the same on", 0) == 0)                                                               \
                form = forms.at(std::regex_replace(accessor.name, std::regex("(ZAngle|Z|Y)Anchor"), "XAnchor")); \
            EXPECT_TRUE(Names(form, accessor.form)) << accessor.name << ": " << form;                            \
            ++listed;                                                                                            \
        }                                                                                                        \
        /* Every operation but the five of the lifecycle is an accessor of the table. */                         \
        EXPECT_EQ(listed + 5, forms.size());                                                                     \
    }
    // Expands the check once for each family. A fatal assertion in one of the blocks leaves the
    // whole test, so the families after it aren't checked in that run.
    RO_BUILTIN_TOOL_FAMILIES(xFAMILY)
#undef xFAMILY
#undef xACCESSOR
#undef xFIELD_VALUE
#undef xFIELD_NAME
}

// Checks each built class against six tables. The settings are compared one by one, the orders and
// outputs as joined strings, and the accessors and lookups through maps keyed by name.
TEST_F(ToolClassTables, BuiltClassesMatchTheirDescriptorsAccessorsAndLookups)
{
    const std::vector<CsvRow> settings = ReadCsv("tool_settings.csv");
    const std::vector<CsvRow> accessorRows = ReadCsv("tool_accessors.csv");
    const std::vector<CsvRow> orders = ReadCsv("tool_orders.csv");
    const std::vector<CsvRow> measurements = ReadCsv("tool_measurements.csv");
    const std::vector<CsvRow> features = ReadCsv("tool_features.csv");

    // A getter that finds one output of a tool: kind is MEASUREMENT or FEATURE, and type is the
    // number of the output's type id.
    struct Lookup
    {
        std::string name;
        std::string kind;
        k32s type;
    };
    struct Built
    {
        const RoToolDescriptor& descriptor;
        std::vector<Accessor> accessors;
        std::vector<Lookup> lookups;
    };
#define xACCESSOR(CLASS, FORM, NAME, ...) Accessor{#NAME, FormWords(#FORM)},
#define xLOOKUP(CLASS, KIND, NAME, TYPE) Lookup{#NAME, #KIND, TYPE},
// Gathers the descriptor, accessors and lookups of one class into a single value, so that the
// checks below can be an ordinary loop and not a macro like xFAMILY.
#define xBUILT(CLASS, ACCESSORS, LOOKUPS) Built{x##CLASS##_Descriptor(), {ACCESSORS(xACCESSOR)}, {LOOKUPS(xLOOKUP)}},
    const std::vector<Built> built = {RO_BUILTIN_TOOL_CLASSES(xBUILT)};
#undef xBUILT
#undef xLOOKUP
#undef xACCESSOR

    for (const Built& b : built)
    {
        const RoToolDescriptor& d = b.descriptor;
        SCOPED_TRACE(d.className);
        // A class without a row in the table makes at(0) throw, which fails the test.
        const CsvRow row = RowsOf(classes, "class", d.className).at(0);
        EXPECT_EQ(row.at("base"), d.family->name);
        EXPECT_EQ(row.at("tool_type"), std::to_string(d.toolType));
        // A descriptor without an element name holds null, which the table shows as an empty
        // field.
        EXPECT_EQ(row.at("element"), d.element ? d.element : "");

        const std::vector<CsvRow> own = RowsOf(settings, "class", d.className);
        // The count has to match before the loop, since own[i] is indexed with the descriptor's
        // count.
        ASSERT_EQ(own.size(), d.settingCount);
        for (kSize i = 0; i < d.settingCount; ++i)
        {
            const RoToolSetting& s = d.settings[i];
            SCOPED_TRACE(s.field);
            EXPECT_EQ(own[i].at("setting"), s.field);
            // A setting kept in an attribute is named together with its element: attribute a of
            // element C reads "@a of C". Any other setting is named by its element alone.
            EXPECT_EQ(own[i].at("xml"), s.attr ? std::string("@") + s.attr + " of " + s.xml : std::string(s.xml));
            EXPECT_EQ(own[i].at("kind"), SettingKind(s));
            // Objects and records have no single number to start from, and std::stod would throw
            // on text that doesn't begin with one.
            if (s.kind != RoToolSettingKind::Object && s.kind != RoToolSettingKind::Objects &&
                s.kind != RoToolSettingKind::Record)
            {
                EXPECT_EQ(std::stod(Plain(own[i].at("initial"))), s.initial);
            }
            if (s.kind != RoToolSettingKind::Record)
            {
                const std::string rule = own[i].at("rule");
                // Only the beginning is compared, as the table's text may go on after the words of
                // the rule.
                EXPECT_EQ(rule.substr(0, RuleWords(s.rule).size()), RuleWords(s.rule));
                // Separates the two optional rules. If the table says "optional with default" but
                // the setting is just Optional, the line above passes and this one fails.
                EXPECT_EQ(rule.rfind("optional with default", 0) == 0, s.rule == RoToolReadRule::Default);
            }
        }
        EXPECT_EQ(RowsOf(RowsOf(orders, "class", d.className), "direction", "reading").at(0).at("children"),
                  Steps(d.readSteps, d.readCount));
        EXPECT_EQ(RowsOf(RowsOf(orders, "class", d.className), "direction", "writing").at(0).at("children"),
                  Steps(d.writeSteps, d.writeCount));
        // The descriptor lists only the outputs added during initialisation, so rows with another
        // added_by are left out here. The lookups further down do take them in.
        EXPECT_EQ(Column(RowsOf(RowsOf(measurements, "class", d.className), "added_by", "vinit"), "measurement_class"),
                  TypeNames(d.measurements, d.measurementCount));
        EXPECT_EQ(Column(RowsOf(RowsOf(features, "class", d.className), "added_by", "vinit"), "feature_class"),
                  TypeNames(d.features, d.featureCount));

        std::map<std::string, std::string> forms;
        for (const CsvRow& a : RowsOf(accessorRows, "class", d.className))
            forms[a.at("accessor")] = a.at("form");
        // Equal counts complete the loop below: it finds each accessor in the table, and the count
        // shows that the table has no further ones.
        EXPECT_EQ(forms.size(), b.accessors.size());
        for (const Accessor& accessor : b.accessors)
        {
            ASSERT_TRUE(forms.count(accessor.name)) << accessor.name;
            EXPECT_TRUE(Names(forms.at(accessor.name), accessor.form)) << accessor.name << ": " << forms.at(accessor.name);
        }

        // Measurements and features share one map from lookup name to kind and type. If two rows
        // had the same name, one would replace the other and the count below would no longer
        // match.
        std::map<std::string, std::pair<std::string, std::string>> lookups;
        for (const CsvRow& m : RowsOf(measurements, "class", d.className))
            if (!m.at("lookup").empty() && m.at("lookup").rfind("by index", 0) != 0) // the strip's: no lookup
                lookups[m.at("lookup")] = {"MEASUREMENT", m.at("type")};
        for (const CsvRow& f : RowsOf(features, "class", d.className))
            if (f.at("lookup") != "none")
                lookups[f.at("lookup")] = {"FEATURE", f.at("type")};
        EXPECT_EQ(lookups.size(), b.lookups.size());
        for (const Lookup& lookup : b.lookups)
        {
            // This is fatal because the at() calls below would throw on a name the table doesn't
            // have.
            ASSERT_TRUE(lookups.count(lookup.name)) << lookup.name;
            EXPECT_EQ(lookups.at(lookup.name).first, lookup.kind) << lookup.name;
            EXPECT_EQ(lookups.at(lookup.name).second, std::to_string(lookup.type)) << lookup.name;
        }
    }
}

// The rivet adds its measurements on demand: its rows of the measurement table carry, in the element column,
// the most measurements of the class one rivet holds.
TEST(RoToolClassTables, RivetAcceptsTheMeasurementsOfItsTable)
{
    // The fields are all text, so they compare directly with the CSV fields.
    struct Accepted
    {
        std::string measurementClass;
        std::string type;
        std::string maximum;
    };
// The library's list gives the type first, while Accepted starts with the class name, so the macro
// reorders them.
#define xACCEPTED(TYPE, CLASS, MAXIMUM) Accepted{#CLASS, std::to_string(TYPE), std::to_string(MAXIMUM)},
    const std::vector<Accepted> accepted = {RO_SURFACE_RIVET_MEASUREMENTS(xACCEPTED)};
#undef xACCEPTED

    const std::vector<CsvRow> rows = RowsOf(ReadCsv("tool_measurements.csv"), "class", "RoSurfaceRivet");
    // The rows are matched by index, so the counts have to be equal before accepted[i] is used.
    ASSERT_EQ(rows.size(), accepted.size());
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i].at("measurement_class"));
        // Positions count from 0 and follow the order of the library's list, so swapping two
        // entries there fails even if the contents are the same.
        EXPECT_EQ(rows[i].at("position"), std::to_string(i));
        EXPECT_EQ(rows[i].at("added_by"), "added");
        EXPECT_EQ(rows[i].at("measurement_class"), accepted[i].measurementClass);
        EXPECT_EQ(rows[i].at("type"), accepted[i].type);
        EXPECT_EQ(rows[i].at("element"), accepted[i].maximum);
        // The maximum is also asked from the function itself, with the type's text turned back
        // into its number. The tool argument is kNULL, so the answer has to depend on the type
        // alone.
        EXPECT_EQ(std::to_string(RoSurfaceRivet_MeasurementMax(kNULL, (RoMeasurementType)std::stoi(accepted[i].type))),
                  accepted[i].maximum);
    }
}
