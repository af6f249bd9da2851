#pragma once

// The UI Automation client interfaces that the focus probe calls. MinGW's headers do not
// declare them, so they are declared here from the Windows SDK's UIAutomationClient.idl. Only
// the slot order matters to a caller: every interface lists its methods in the order of the
// IDL, up to the last one we call (slots after it are never reached). Slots we do not call
// have placeholder parameters and answer E_NOTIMPL when a test double does not override them.

#include <windows.h>
#include <oaidl.h>
#include <unknwn.h>

namespace orvane::uia {

// Each use takes up one vtable slot. The four pointers are not the method's real parameters, so a
// placeholder must get its true signature before it is called on a real object.
#define ORVANE_UIA_UNUSED(name) \
    virtual HRESULT STDMETHODCALLTYPE name(void*, void*, void*, void*) { return E_NOTIMPL; }

// TextPatternRangeEndpoint and TextUnit values.
inline constexpr int endpointStart = 0;
inline constexpr int endpointEnd = 1;
inline constexpr int unitCharacter = 0;

// {a543cc6a-f4ae-494b-8239-c814481187a8}
// The text calls are not pure: test doubles that hold no text need not answer them.
struct IUIAutomationTextRange : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Clone(IUIAutomationTextRange** clone) {
        *clone = nullptr;
        return E_NOTIMPL;
    }
    ORVANE_UIA_UNUSED(Compare)
    ORVANE_UIA_UNUSED(CompareEndpoints)
    ORVANE_UIA_UNUSED(ExpandToEnclosingUnit)
    ORVANE_UIA_UNUSED(FindAttribute)
    ORVANE_UIA_UNUSED(FindText)
    virtual HRESULT STDMETHODCALLTYPE GetAttributeValue(int attributeId, VARIANT* value) = 0;
    ORVANE_UIA_UNUSED(GetBoundingRectangles)
    ORVANE_UIA_UNUSED(GetEnclosingElement)
    virtual HRESULT STDMETHODCALLTYPE GetText(int maxLength, BSTR* text) {
        (void)maxLength;
        *text = nullptr;
        return E_NOTIMPL;
    }
    ORVANE_UIA_UNUSED(Move)
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByUnit(int endpoint, int unit, int count, int* moved) {
        (void)endpoint, (void)unit, (void)count;
        *moved = 0;
        return E_NOTIMPL;
    }
    virtual HRESULT STDMETHODCALLTYPE MoveEndpointByRange(int endpoint, IUIAutomationTextRange* range,
                                                          int targetEndpoint) {
        (void)endpoint, (void)range, (void)targetEndpoint;
        return E_NOTIMPL;
    }
};

// {ce4ae76a-e717-4c98-81ea-47371d028eb6}
struct IUIAutomationTextRangeArray : IUnknown {
    // Slots 3 and 4 directly follow IUnknown, so no placeholders are needed.
    virtual HRESULT STDMETHODCALLTYPE get_Length(int* length) = 0;
    // Indexes run from 0 to the length minus 1.
    virtual HRESULT STDMETHODCALLTYPE GetElement(int index, IUIAutomationTextRange** element) = 0;
};

// {32eba289-3583-42c9-9c59-3b6d9a1e9b6a}
struct IUIAutomationTextPattern : IUnknown {
    // Two placeholders put GetSelection in slot 5.
    ORVANE_UIA_UNUSED(RangeFromPoint)
    ORVANE_UIA_UNUSED(RangeFromChild)
    virtual HRESULT STDMETHODCALLTYPE GetSelection(IUIAutomationTextRangeArray** ranges) = 0;
};

// {a94cd8b1-0844-4cd6-9d2d-640537ab39e9}
struct IUIAutomationValuePattern : IUnknown {
    ORVANE_UIA_UNUSED(SetValue)
    // Not pure: the probe's test doubles that offer no value need not answer it.
    virtual HRESULT STDMETHODCALLTYPE get_CurrentValue(BSTR* value) {
        *value = nullptr;
        return E_NOTIMPL;
    }
    virtual HRESULT STDMETHODCALLTYPE get_CurrentIsReadOnly(BOOL* readOnly) = 0;
};

// {d22108aa-8ac5-49a5-837b-37bbb3d7591e}
struct IUIAutomationElement : IUnknown {
    // Eleven placeholders fill slots 3 to 13, so GetCurrentPatternAs is slot 14.
    ORVANE_UIA_UNUSED(SetFocus)
    ORVANE_UIA_UNUSED(GetRuntimeId)
    ORVANE_UIA_UNUSED(FindFirst)
    ORVANE_UIA_UNUSED(FindAll)
    ORVANE_UIA_UNUSED(FindFirstBuildCache)
    ORVANE_UIA_UNUSED(FindAllBuildCache)
    ORVANE_UIA_UNUSED(BuildUpdatedCache)
    ORVANE_UIA_UNUSED(GetCurrentPropertyValue)
    ORVANE_UIA_UNUSED(GetCurrentPropertyValueEx)
    ORVANE_UIA_UNUSED(GetCachedPropertyValue)
    ORVANE_UIA_UNUSED(GetCachedPropertyValueEx)
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(int patternId, REFIID riid, void** patternObject) = 0;
    // Five more fill slots 15 to 19; the process identifier is slot 20 and the control type slot
    // 21.
    ORVANE_UIA_UNUSED(GetCachedPatternAs)
    ORVANE_UIA_UNUSED(GetCurrentPattern)
    ORVANE_UIA_UNUSED(GetCachedPattern)
    ORVANE_UIA_UNUSED(GetCachedParent)
    ORVANE_UIA_UNUSED(GetCachedChildren)
    virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* processId) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(int* controlType) = 0;
};

// {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}: 55 methods after IUnknown.
struct IUIAutomation : IUnknown {
    // Slots 3 to 7; GetFocusedElement is slot 8.
    ORVANE_UIA_UNUSED(CompareElements)
    ORVANE_UIA_UNUSED(CompareRuntimeIds)
    ORVANE_UIA_UNUSED(GetRootElement)
    ORVANE_UIA_UNUSED(ElementFromHandle)
    ORVANE_UIA_UNUSED(ElementFromPoint)
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IUIAutomationElement** element) = 0;
    // No call goes to these, yet the list must be complete, because IUIAutomation2 continues the
    // same vtable. The 55 methods fill slots 3 to 57; with one left out, both timeout setters
    // below would be called one slot too early.
    ORVANE_UIA_UNUSED(GetRootElementBuildCache)
    ORVANE_UIA_UNUSED(ElementFromHandleBuildCache)
    ORVANE_UIA_UNUSED(ElementFromPointBuildCache)
    ORVANE_UIA_UNUSED(GetFocusedElementBuildCache)
    ORVANE_UIA_UNUSED(CreateTreeWalker)
    ORVANE_UIA_UNUSED(get_ControlViewWalker)
    ORVANE_UIA_UNUSED(get_ContentViewWalker)
    ORVANE_UIA_UNUSED(get_RawViewWalker)
    ORVANE_UIA_UNUSED(get_RawViewCondition)
    ORVANE_UIA_UNUSED(get_ControlViewCondition)
    ORVANE_UIA_UNUSED(get_ContentViewCondition)
    ORVANE_UIA_UNUSED(CreateCacheRequest)
    ORVANE_UIA_UNUSED(CreateTrueCondition)
    ORVANE_UIA_UNUSED(CreateFalseCondition)
    ORVANE_UIA_UNUSED(CreatePropertyCondition)
    ORVANE_UIA_UNUSED(CreatePropertyConditionEx)
    ORVANE_UIA_UNUSED(CreateAndCondition)
    ORVANE_UIA_UNUSED(CreateAndConditionFromArray)
    ORVANE_UIA_UNUSED(CreateAndConditionFromNativeArray)
    ORVANE_UIA_UNUSED(CreateOrCondition)
    ORVANE_UIA_UNUSED(CreateOrConditionFromArray)
    ORVANE_UIA_UNUSED(CreateOrConditionFromNativeArray)
    ORVANE_UIA_UNUSED(CreateNotCondition)
    ORVANE_UIA_UNUSED(AddAutomationEventHandler)
    ORVANE_UIA_UNUSED(RemoveAutomationEventHandler)
    ORVANE_UIA_UNUSED(AddPropertyChangedEventHandlerNativeArray)
    ORVANE_UIA_UNUSED(AddPropertyChangedEventHandler)
    ORVANE_UIA_UNUSED(RemovePropertyChangedEventHandler)
    ORVANE_UIA_UNUSED(AddStructureChangedEventHandler)
    ORVANE_UIA_UNUSED(RemoveStructureChangedEventHandler)
    ORVANE_UIA_UNUSED(AddFocusChangedEventHandler)
    ORVANE_UIA_UNUSED(RemoveFocusChangedEventHandler)
    ORVANE_UIA_UNUSED(RemoveAllEventHandlers)
    ORVANE_UIA_UNUSED(IntNativeArrayToSafeArray)
    ORVANE_UIA_UNUSED(IntSafeArrayToNativeArray)
    ORVANE_UIA_UNUSED(RectToVariant)
    ORVANE_UIA_UNUSED(VariantToRect)
    ORVANE_UIA_UNUSED(SafeArrayToRectNativeArray)
    ORVANE_UIA_UNUSED(CreateProxyFactoryEntry)
    ORVANE_UIA_UNUSED(get_ProxyFactoryMapping)
    ORVANE_UIA_UNUSED(GetPropertyProgrammaticName)
    ORVANE_UIA_UNUSED(GetPatternProgrammaticName)
    ORVANE_UIA_UNUSED(PollForPotentialSupportedPatterns)
    ORVANE_UIA_UNUSED(PollForPotentialSupportedProperties)
    ORVANE_UIA_UNUSED(CheckNotSupported)
    ORVANE_UIA_UNUSED(get_ReservedNotSupportedValue)
    ORVANE_UIA_UNUSED(get_ReservedMixedAttributeValue)
    ORVANE_UIA_UNUSED(ElementFromIAccessible)
    ORVANE_UIA_UNUSED(ElementFromIAccessibleBuildCache)
};

// {34723aff-0c9d-49d0-9896-7ab52df8cd8a}
struct IUIAutomation2 : IUIAutomation {
    // The first slot after the base interface is 58, so the connection timeout setter is 61 and
    // the transaction timeout setter 63.
    ORVANE_UIA_UNUSED(get_AutoSetFocus)
    ORVANE_UIA_UNUSED(put_AutoSetFocus)
    ORVANE_UIA_UNUSED(get_ConnectionTimeout)
    virtual HRESULT STDMETHODCALLTYPE put_ConnectionTimeout(DWORD milliseconds) = 0;
    // The two timeouts differ: the connection timeout limits the wait for a provider to answer a
    // request for an element, the transaction timeout the wait for information about one.
    ORVANE_UIA_UNUSED(get_TransactionTimeout)
    virtual HRESULT STDMETHODCALLTYPE put_TransactionTimeout(DWORD milliseconds) = 0;
};

#undef ORVANE_UIA_UNUSED

// The structs carry no uuid attribute, so __uuidof cannot supply these identifiers. Each IID must
// equal the one written above its struct.
inline constexpr CLSID CLSID_CUIAutomation8 = {
    0xe22ad333, 0xb25f, 0x460c, {0x83, 0xd0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xc9}};
inline constexpr IID IID_IUIAutomation2 = {
    0x34723aff, 0x0c9d, 0x49d0, {0x98, 0x96, 0x7a, 0xb5, 0x2d, 0xf8, 0xcd, 0x8a}};
// GetCurrentPatternAs takes a pattern number and an IID that must belong together: valuePatternId
// with this one, textPatternId with the next.
inline constexpr IID IID_IUIAutomationValuePattern = {
    0xa94cd8b1, 0x0844, 0x4cd6, {0x9d, 0x2d, 0x64, 0x05, 0x37, 0xab, 0x39, 0xe9}};
inline constexpr IID IID_IUIAutomationTextPattern = {
    0x32eba289, 0x3583, 0x42c9, {0x9c, 0x59, 0x3b, 0x6d, 0x9a, 0x1e, 0x9b, 0x6a}};

// Identifiers of the focus probe.
inline constexpr int valuePatternId = 10002;
inline constexpr int textPatternId = 10014;
// For GetAttributeValue. The VARIANT holds a VT_BOOL when the whole range agrees, but a VT_UNKNOWN
// marker object when the range is mixed or the attribute is not supported, so the type must be
// checked before the value is read.
inline constexpr int isReadOnlyAttributeId = 40015;

}  // namespace orvane::uia
