// The UI Automation focus probe. Wine registers no UI Automation class, so the probe runs here
// against FakeUiAutomation, a test double of the declared interfaces that counts its live
// objects (every COM pointer and the VARIANT must be released on every path) and can fail at
// any call. The slot numbers of the declarations are checked against the documented ones.
#include <array>
#include <optional>
#include <utility>

#include "platform/windows/variant.h"
#include "platform/windows/wide_string.h"
#include "platform/windows/windows_focus_probe.h"
#include "platform/windows/windows_foreground_window.h"
#include "target_window.h"
#include "win_test.h"

using namespace orvane;

namespace {

// -- slot numbers ------------------------------------------------------------------------------

int g_slot = -1;
// Stands in for any vtable method and notes its own index. The four pointer-sized parameters cover
// the longest call made here, GetCurrentPatternAs with its object and three arguments. Using one
// signature for shorter calls relies on a convention where the caller clears the stack, as on x64.
template <int N>
HRESULT STDMETHODCALLTYPE recordSlot(void*, void*, void*, void*) {
    g_slot = N;
    return S_OK;
}
template <size_t... I>
constexpr auto slotTable(std::index_sequence<I...>) {
    return std::array<void*, sizeof...(I)>{reinterpret_cast<void*>(&recordSlot<int(I)>)...};
}
// The highest slot tested is 3 + 55 + 5 = 63, so 70 entries are enough; a call beyond the table
// would jump to an arbitrary address.
auto g_table = slotTable(std::make_index_sequence<70>());
// A COM object begins with its vtable pointer, and that is all a call through an interface needs.
struct RawObject {
    void** vtable = g_table.data();
};

RawObject g_rawObject;
// Read through a volatile pointer so that the compiler cannot see which object it is and
// must make a plain call through the vtable.
void* volatile g_raw = &g_rawObject;

// The result is good for virtual calls only: there is no object state behind it, and the recorder
// leaves out parameters unwritten.
template <class I>
I* raw() {
    return static_cast<I*>(g_raw);
}

// -- the test double ---------------------------------------------------------------------------

struct Scenario {
    bool element = true;
    int controlType = 50004;
    DWORD pid = 0;
    std::optional<bool> valueReadOnly;  // none: no Value pattern
    bool textPattern = false;
    int selectionLength = 1;
    enum {
        none,
        boolTrue,
        boolFalse,
        object
    } caret = none;                           // what IsReadOnly holds
    int failAt = 0;                           // the n-th call (1-based) answers E_FAIL; 0: none does
    std::optional<std::wstring> value;        // what the Value pattern holds; none: it fails to say
    std::optional<std::wstring> beforeCaret;  // the text before the caret; none: the range fails to say
    int rangeText = 0;                        // GetText calls on a range

    int calls = 0;
    // Raised by each Fake constructor and lowered by its destructor, so anything above 0 after a
    // read is a leaked reference.
    int live = 0;
    DWORD connectionTimeout = 0, transactionTimeout = 0;
    // Counts first and compares afterwards, so failAt = 1 hits the first call and failAt = 0 never
    // matches. Calls that fail are counted too.
    bool fail() { return ++calls == failAt; }
};

// Reference-counted base of the fakes. An object starts with one reference, which belongs to
// whoever receives the pointer, so the methods below store a new object in an out parameter
// without AddRef. The Scenario is held by reference and must outlive the fakes.
template <class I>
struct Fake : I {
    explicit Fake(Scenario& s) : s(s) { ++s.live; }
    // Virtual because Release deletes through this base, while the object may be a derived fake.
    virtual ~Fake() { --s.live; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG r = --refs;
        if (r == 0) delete this;
        return r;
    }
    Scenario& s;
    ULONG refs = 1;
};

struct FakeRange : Fake<uia::IUIAutomationTextRange> {
    using Fake::Fake;
    HRESULT STDMETHODCALLTYPE Clone(uia::IUIAutomationTextRange** clone) override {
        *clone = new FakeRange(s);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE MoveEndpointByRange(int, uia::IUIAutomationTextRange*, int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(int endpoint, int unit, int count, int* moved) override {
        if (endpoint != uia::endpointStart || unit != uia::unitCharacter || count >= 0) return E_INVALIDARG;
        *moved = s.beforeCaret ? -int(s.beforeCaret->size()) : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetText(int, BSTR* text) override {
        ++s.rangeText;
        *text = nullptr;
        if (!s.beforeCaret) return E_FAIL;
        *text = SysAllocStringLen(s.beforeCaret->data(), UINT(s.beforeCaret->size()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetAttributeValue(int id, VARIANT* v) override {
        if (s.fail() || id != uia::isReadOnlyAttributeId) return E_FAIL;
        VariantInit(v);
        if (s.caret == Scenario::boolTrue || s.caret == Scenario::boolFalse) {
            v->vt = VT_BOOL;
            v->boolVal = s.caret == Scenario::boolTrue ? VARIANT_TRUE : VARIANT_FALSE;
        } else if (s.caret == Scenario::object) {
            // UI Automation's "mixed" and "not supported" values are objects: they must be released.
            v->vt = VT_UNKNOWN;
            v->punkVal = new Fake<IUnknown>(s);
        }
        return S_OK;
    }
};

struct FakeRanges : Fake<uia::IUIAutomationTextRangeArray> {
    using Fake::Fake;
    HRESULT STDMETHODCALLTYPE get_Length(int* n) override {
        if (s.fail()) return E_FAIL;
        *n = s.selectionLength;
        return S_OK;
    }
    // The index and selectionLength are ignored, so a probe that skipped the length check would
    // still get a range here.
    HRESULT STDMETHODCALLTYPE GetElement(int, uia::IUIAutomationTextRange** r) override {
        if (s.fail()) return E_FAIL;
        *r = new FakeRange(s);
        return S_OK;
    }
};

struct FakeTextPattern : Fake<uia::IUIAutomationTextPattern> {
    using Fake::Fake;
    HRESULT STDMETHODCALLTYPE GetSelection(uia::IUIAutomationTextRangeArray** r) override {
        if (s.fail()) return E_FAIL;
        *r = new FakeRanges(s);
        return S_OK;
    }
};

struct FakeValuePattern : Fake<uia::IUIAutomationValuePattern> {
    using Fake::Fake;
    HRESULT STDMETHODCALLTYPE get_CurrentValue(BSTR* value) override {
        *value = nullptr;
        if (s.fail() || !s.value) return E_FAIL;
        *value = SysAllocStringLen(s.value->data(), UINT(s.value->size()));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentIsReadOnly(BOOL* ro) override {
        if (s.fail()) return E_FAIL;
        *ro = *s.valueReadOnly ? TRUE : FALSE;
        return S_OK;
    }
};

struct FakeElement : Fake<uia::IUIAutomationElement> {
    using Fake::Fake;
    HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int id, REFIID riid, void** out) override {
        *out = nullptr;
        if (s.fail()) return E_FAIL;
        // An unsupported pattern answers S_OK with a null pointer, so the probe has to test the
        // pointer as well as the result. The id and the interface identifier must both match. The
        // casts matter because a void pointer must hold the address of the interface itself.
        if (id == uia::valuePatternId && IsEqualIID(riid, uia::IID_IUIAutomationValuePattern) && s.valueReadOnly)
            *out = static_cast<uia::IUIAutomationValuePattern*>(new FakeValuePattern(s));
        if (id == uia::textPatternId && IsEqualIID(riid, uia::IID_IUIAutomationTextPattern) && s.textPattern)
            *out = static_cast<uia::IUIAutomationTextPattern*>(new FakeTextPattern(s));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* pid) override {
        if (s.fail()) return E_FAIL;
        *pid = int(s.pid);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* type) override {
        if (s.fail()) return E_FAIL;
        *type = s.controlType;
        return S_OK;
    }
};

struct FakeUiAutomation : Fake<uia::IUIAutomation2> {
    using Fake::Fake;
    HRESULT STDMETHODCALLTYPE GetFocusedElement(uia::IUIAutomationElement** e) override {
        *e = nullptr;
        if (s.fail()) return E_FAIL;
        if (s.element) *e = new FakeElement(s);
        return S_OK;
    }
    // The two timeout setters do not go through fail(), so failAt numbers only the calls that read
    // something.
    HRESULT STDMETHODCALLTYPE put_ConnectionTimeout(DWORD ms) override {
        s.connectionTimeout = ms;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_TransactionTimeout(DWORD ms) override {
        s.transactionTimeout = ms;
        return S_OK;
    }
};

// Reads once with a fresh probe over the scenario; every fake is released afterwards.
std::optional<RawFocus> readWith(Scenario& s) {
    std::optional<RawFocus> result;
    {
        // The inner scope destroys the probe, and with it any automation object it keeps, before
        // live is compared with 0. adopt takes over the reference the fake was created with.
        WindowsFocusProbe probe([&] { return ComPtr<uia::IUIAutomation2>::adopt(new FakeUiAutomation(s)); });
        result = probe.read();
    }
    CHECK_EQ(s.live, 0);
    return result;
}

// A probe over the test double that counts the automation objects it made: none when the
// probe answers without UI Automation.
struct CountingProbe {
    Scenario s;
    int created = 0;
    WindowsFocusProbe probe{[this] {
        ++created;
        return ComPtr<uia::IUIAutomation2>::adopt(new FakeUiAutomation(s));
    }};
};

// Another process's window in front, so that the probe asks UI Automation; its EDIT control
// has the keyboard focus.
struct ForeignFront {
    explicit ForeignFront(bool multiLine = true)
        : child("editTarget",
                {multiLine ? L"focus target" : L"single-line focus target", multiLine ? L"multi" : L"single"}) {
        // The child is a member and so already started. If a check here throws, the member is
        // still destroyed and the process ended.
        HWND edit = wintest::findEdit(multiLine ? L"focus target" : L"single-line focus target");
        CHECK(edit != nullptr);
        HWND top = GetAncestor(edit, GA_ROOT);
        SetForegroundWindow(top);
        // The foreground change may take effect only after the call returns, and the probe decides
        // by the foreground window, so no read may start earlier.
        CHECK(wintest::waitUntil([&] { return GetForegroundWindow() == top; }));
    }
    wintest::Child child;
};

}  // namespace

// Takes the title and then the style; anything but "single", or no second argument, gives a
// multi-line control.
WIN_CHILD(editTarget) { return wintest::runEditTarget(args.at(0), args.size() < 2 || args[1] != L"single"); }

WIN_TEST(declaredSlotsMatchTheDocumentedVtables) {
    // Slots count from 0 with IUnknown's three methods.
    uia::IUIAutomationElement* element = nullptr;
    raw<uia::IUIAutomation2>()->GetFocusedElement(&element);
    CHECK_EQ(g_slot, 8);
    raw<uia::IUIAutomation2>()->put_ConnectionTimeout(500);
    CHECK_EQ(g_slot, 3 + 55 + 3);
    raw<uia::IUIAutomation2>()->put_TransactionTimeout(500);
    CHECK_EQ(g_slot, 3 + 55 + 5);
    void* out = nullptr;
    raw<uia::IUIAutomationElement>()->GetCurrentPatternAs(0, uia::IID_IUIAutomationValuePattern, &out);
    CHECK_EQ(g_slot, 14);
    int value = 0;
    raw<uia::IUIAutomationElement>()->get_CurrentProcessId(&value);
    CHECK_EQ(g_slot, 20);
    raw<uia::IUIAutomationElement>()->get_CurrentControlType(&value);
    CHECK_EQ(g_slot, 21);
    BSTR text = nullptr;
    raw<uia::IUIAutomationValuePattern>()->get_CurrentValue(&text);
    CHECK_EQ(g_slot, 4);
    BOOL flag = FALSE;
    raw<uia::IUIAutomationValuePattern>()->get_CurrentIsReadOnly(&flag);
    CHECK_EQ(g_slot, 5);
    uia::IUIAutomationTextRangeArray* ranges = nullptr;
    raw<uia::IUIAutomationTextPattern>()->GetSelection(&ranges);
    CHECK_EQ(g_slot, 5);
    raw<uia::IUIAutomationTextRangeArray>()->get_Length(&value);
    CHECK_EQ(g_slot, 3);
    uia::IUIAutomationTextRange* range = nullptr;
    raw<uia::IUIAutomationTextRangeArray>()->GetElement(0, &range);
    CHECK_EQ(g_slot, 4);
    VARIANT v;
    raw<uia::IUIAutomationTextRange>()->GetAttributeValue(uia::isReadOnlyAttributeId, &v);
    CHECK_EQ(g_slot, 9);
    raw<uia::IUIAutomationTextRange>()->Clone(&range);
    CHECK_EQ(g_slot, 3);
    raw<uia::IUIAutomationTextRange>()->GetText(-1, &text);
    CHECK_EQ(g_slot, 12);
    raw<uia::IUIAutomationTextRange>()->MoveEndpointByUnit(0, 0, -1, &value);
    CHECK_EQ(g_slot, 14);
    raw<uia::IUIAutomationTextRange>()->MoveEndpointByRange(1, nullptr, 0);
    CHECK_EQ(g_slot, 15);
}

WIN_TEST(readsTheFieldsWithTheTimeoutsSet) {
    ForeignFront front;
    struct Row {
        const char* name;
        Scenario s;
        int controlType;
        // No value means that the probe could not tell, which is different from false.
        std::optional<bool> value, caret;
    };
    Row rows[] = {
        {"writable edit",
         [] {
             Scenario s;
             s.valueReadOnly = false;
             return s;
         }(),
         50004, false, std::nullopt},
        {"rich editor, writable selection",
         [] {
             Scenario s;
             s.controlType = 50030;
             s.textPattern = true;
             s.caret = Scenario::boolFalse;
             return s;
         }(),
         50030, std::nullopt, false},
        {"read-only document",
         [] {
             Scenario s;
             s.controlType = 50030;
             s.valueReadOnly = true;
             s.textPattern = true;
             s.caret = Scenario::boolTrue;
             return s;
         }(),
         50030, true, true},
        {"button",
         [] {
             Scenario s;
             s.controlType = 50000;
             return s;
         }(),
         50000, std::nullopt, std::nullopt},
        {"empty selection",
         [] {
             Scenario s;
             s.textPattern = true;
             s.selectionLength = 0;
             // The attribute would say read-only, but with no range selected it must not be read;
             // a true in the result would show that the length was ignored.
             s.caret = Scenario::boolTrue;
             return s;
         }(),
         50004, std::nullopt, std::nullopt},
        {"mixed attribute (an object)",
         [] {
             Scenario s;
             s.textPattern = true;
             s.caret = Scenario::object;
             return s;
         }(),
         50004, std::nullopt, std::nullopt},
        {"attribute of no known type",
         [] {
             Scenario s;
             s.textPattern = true;
             s.caret = Scenario::none;
             return s;
         }(),
         50004, std::nullopt, std::nullopt},
    };
    for (auto& row : rows) {
        std::printf("    %s\n", row.name);
        // Set here since the process id exists only once the child runs. The name checked below is
        // looked up from this id, and the child is this same executable, hence tst_focus.exe.
        row.s.pid = front.child.pid();
        auto r = readWith(row.s);
        CHECK(r.has_value());
        CHECK(!r->ownWindow);
        CHECK_EQ(r->controlType, row.controlType);
        CHECK(r->valueReadOnly == row.value);
        CHECK(r->caretReadOnly == row.caret);
        CHECK_EQ(r->processName, std::string("tst_focus.exe"));
        CHECK_EQ(row.s.connectionTimeout, DWORD(500));
        CHECK_EQ(row.s.transactionTimeout, DWORD(500));
    }
}

// A writable field's Value gives its text, for the check after an insertion; the last part of a
// very long one; a Value that does not answer leaves the field unchecked and the rest as read.
// A read-only field's text is not read.
WIN_TEST(writableValueGivesTheFieldText) {
    ForeignFront front;
    struct Row {
        std::optional<std::wstring> value;
        bool readOnly;
        std::optional<std::wstring> text;  // what the probe gives, none: no text
        long length;
    };
    const std::wstring accented = L"Gr\u00FC\u00DFe \U0001F600";
    const std::wstring longer = std::wstring(FieldText::wholeLimit, L'a') + L"tail";
    const Row rows[] = {
        {accented, false, accented, 8},
        {L"", false, L"", 0},
        {longer, false, longer.substr(4), long(longer.size())},
        {std::nullopt, false, std::nullopt, 0},
        {L"read only", true, std::nullopt, 0},
    };
    for (const Row& row : rows) {
        Scenario s;
        s.pid = front.child.pid();
        s.valueReadOnly = row.readOnly;
        s.value = row.value;
        auto r = readWith(s);
        CHECK(r.has_value());
        CHECK(r->valueReadOnly == row.readOnly);
        CHECK_EQ(r->text.has_value(), row.text.has_value());
        if (!row.text) continue;
        CHECK_EQ(r->text->nearCaret, toUtf8(*row.text));
        CHECK(!r->text->caret.has_value());
        CHECK(r->text->length == row.length);
        CHECK_EQ(s.live, 0);
    }
}

// A rich editor without a Value pattern gives the text before its caret where the caret is
// writable; a Value's whole text comes first; a read-only caret gives none, and a range that
// does not answer leaves the field unchecked and the rest as read.
WIN_TEST(writableCaretGivesTheTextBeforeIt) {
    ForeignFront front;
    const auto rich = [&](auto caret, std::optional<std::wstring> before) {
        Scenario s;
        s.pid = front.child.pid();
        s.controlType = 50030;
        s.textPattern = true;
        s.caret = caret;
        s.beforeCaret = std::move(before);
        return s;
    };
    Scenario writable = rich(Scenario::boolFalse, L"Dear Sir, \u00E9");
    auto r = readWith(writable);
    CHECK(r.has_value() && r->text.has_value());
    CHECK_EQ(r->text->nearCaret, toUtf8(L"Dear Sir, \u00E9"));
    CHECK(!r->text->caret.has_value() && !r->text->length.has_value());

    Scenario readOnly = rich(Scenario::boolTrue, L"fixed");
    r = readWith(readOnly);
    CHECK(r.has_value() && !r->text.has_value());
    CHECK_EQ(readOnly.rangeText, 0);

    Scenario silent = rich(Scenario::boolFalse, std::nullopt);
    r = readWith(silent);
    CHECK(r.has_value() && !r->text.has_value());
    CHECK(r->caretReadOnly == false);

    Scenario both = rich(Scenario::boolFalse, L"before the caret");
    both.valueReadOnly = false;
    both.value = L"the whole value";
    r = readWith(both);
    CHECK(r.has_value() && r->text.has_value());
    CHECK_EQ(r->text->nearCaret, std::string("the whole value"));
    CHECK_EQ(both.rangeText, 0);
}

// A line break typed into an edit control without the multi-line style would press its
// dialog's default button: the probe tells such a field apart, and only for an Edit element.
WIN_TEST(singleLineEditIsReported) {
    struct Row {
        bool multiLine;
        int controlType;
        bool singleLine;
    };
    // The line style comes from the real EDIT in the child and the control type from the fake. The
    // third row has a single-line control but a type other than Edit, so singleLine must stay
    // false.
    for (const Row row : {Row{false, 50004, true}, Row{true, 50004, false}, Row{false, 50000, false}}) {
        std::printf("    %s edit, control type %d\n", row.multiLine ? "multi-line" : "single-line", row.controlType);
        // Built anew in each round; the previous child is ended when its round finishes, so only
        // one target is in front.
        ForeignFront front(row.multiLine);
        Scenario s;
        s.pid = front.child.pid();
        s.controlType = row.controlType;
        s.valueReadOnly = false;
        const auto r = readWith(s);
        CHECK(r.has_value());
        CHECK_EQ(r->singleLine, row.singleLine);
    }
}

WIN_TEST(anyFailingCallGivesNoneAndReleasesEverything) {
    ForeignFront front;
    Scenario full;
    full.pid = front.child.pid();
    full.valueReadOnly = true;
    full.textPattern = true;
    full.caret = Scenario::boolFalse;
    CHECK(readWith(full).has_value());
    const int calls = full.calls;
    // Keeps the loop below from passing trivially if the probe stopped early and made only a few
    // calls.
    CHECK(calls >= 9);
    for (int n = 1; n <= calls; ++n) {
        Scenario s = full;
        // The copy carries the count of the first run. Starting from 10, for example, the next
        // call would be number 11 and failAt = 1 would never match.
        s.calls = 0;
        s.failAt = n;
        // readWith also checks the live count, so each round proves the release on that failing
        // path too.
        CHECK(!readWith(s).has_value());
    }
    // No focused element at all; a process that cannot be opened gives an empty name.
    Scenario nothing;
    nothing.element = false;
    CHECK(!readWith(nothing).has_value());
    Scenario noProcess;
    noProcess.pid = 0xFFFFFFF0;
    auto r = readWith(noProcess);
    CHECK(r.has_value());
    CHECK_EQ(r->processName, std::string());
}

WIN_TEST(ownWindowInFrontSkipsUiAutomation) {
    HWND own = wintest::showOwnWindow(L"own window");
    CHECK(own != nullptr);
    CountingProbe counting;
    auto r = counting.probe.read();
    DestroyWindow(own);
    CHECK(r.has_value());
    CHECK(r->ownWindow);
    CHECK_EQ(counting.created, 0);
    CHECK_EQ(counting.probe.ownProcessName(), std::string("tst_focus.exe"));
}

// With nothing in front, or the shell's desktop or taskbar, the keys would reach no
// application: the probe says so without UI Automation, and the correction finds no window
// to go back to. The shell's windows are played by hidden windows of their classes (Wine
// brings a hidden window to the front at once; destroying a shown one takes it 2 s).
WIN_TEST(noApplicationInFrontGivesNoWindow) {
    struct Row {
        const char* name;
        const wchar_t* windowClass;  // nullptr: the desktop window itself
        bool destroyed = false;      // the window in front is gone, and none has come in its place
    };
    const Row rows[] = {{"nothing in front", L"OrdinaryWindow", true},
                        {"the desktop window", nullptr},
                        {"the desktop", L"Progman"},
                        {"the desktop behind its wallpaper", L"WorkerW"},
                        {"the taskbar", L"Shell_TrayWnd"},
                        {"a second screen's taskbar", L"Shell_SecondaryTrayWnd"}};
    for (const Row& row : rows) {
        std::printf("    %s\n", row.name);
        HWND front = GetDesktopWindow();
        if (row.windowClass) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = row.windowClass;
            RegisterClassW(&wc);
            front = CreateWindowExW(0, row.windowClass, L"", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, wc.hInstance,
                                    nullptr);
        }
        SetForegroundWindow(front);
        CHECK(wintest::waitUntil([&] { return GetForegroundWindow() == front; }));
        if (row.destroyed) {
            DestroyWindow(front);
            front = nullptr;
            CHECK(wintest::waitUntil([&] { return GetForegroundWindow() == nullptr; }));
        }
        CountingProbe counting;
        const auto r = counting.probe.read();
        const auto inFront = WindowsForegroundWindow().current();
        if (front && front != GetDesktopWindow()) DestroyWindow(front);
        CHECK(r.has_value());
        CHECK(r->noWindow);
        CHECK(!r->ownWindow);
        CHECK_EQ(counting.created, 0);
        CHECK(!inFront.has_value());
    }
}

WIN_TEST(withoutUiAutomationTheProbeGivesNone) {
    // Wine registers no CUIAutomation8: creation fails, the read gives none, and the next
    // read tries again rather than failing for good.
    ForeignFront front;
    WindowsFocusProbe probe;
    auto first = probe.read();
    auto second = probe.read();
    // Where the class is registered both reads may succeed, so the expectations apply only when
    // creation itself gives nothing.
    if (!WindowsFocusProbe::createAutomation()) {
        CHECK(!first.has_value());
        CHECK(!second.has_value());
    }
}
