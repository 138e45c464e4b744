#!/usr/bin/env python3
"""Writes the built-in component library: resources/xml/275-en.xml, 275-zh.xml (landscape) and
280-en.xml, 280-zh.xml (portrait), from the one table below.

Attribute names are the controls' display names in each language (as the attribute lists show
them); the Chinese files are written in GBK, as their declaration "gb2312" is read. Portrait
components keep the bindings and shrink the geometry to 270 pixels of width.

Run from the repository root: python3 tools/componentlib/make_component_xml.py
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "xml"

# Control types of the factory.
RECTANGLE, TEXT, BIT_BUTTON, WORD_BUTTON, PAGE_BUTTON, NUMBER_SET = 2, 6, 8, 9, 10, 14
PROGRESS_BAR, TEXT_LIST, DROP_DOWN_LIST, NUMBER_OR_PWD = 15, 16, 31, 34

NAMES = {
    "X": "X", "Y": "Y", "Width": "宽度", "Height": "高度", "Back color": "背景色",
    "Line Color": "线条颜色", "Text": "文本", "Transparent": "透明", "Register": "寄存器",
    "Register Addr": "寄存器地址", "Var Type": "数据类型", "Set Value": "设定值",
    "Operate Value": "操作值", "Ope Permissions": "操作权限", "Integer Count": "整数位数",
    "Max": "最大值", "Min": "最小值", "Password": "密码", "List Item Count": "列表项数",
    "List Value": "列表值", "List Back Color": "列表背景色", "ON Text": "ON文本",
    "OFF Text": "OFF文本", "Coil": "线圈", "Coil Addr": "线圈地址", "Display Status": "显示状态",
    "Concurrency": "并发操作",
}

# Enumeration texts and shown texts: English → Chinese.
TEXTS = {
    "Unsigned Word": "无符号字", "Signed Double Word": "有符号双字", "Unsigned Double Word": "无符号双字",
    "Constant": "常数", "Change": "取反", "SET OFF": "复位", "System Permission1": "系统权限1",
    "Write Register": "写寄存器",
    "USB Export Component": "USB导出组件", "System Component": "系统组件", "Common Component": "常用组件",
    "Custom Controls": "自定义控件",
    "PLC Time Calibration": "PLC时间校准", "Change System Password": "修改系统密码",
    "Login Word Button": "登录字按钮", "Display Logined Permission": "显示已登录权限",
    "Logout Word Button": "注销字按钮", "Logout Page Button": "注销画面按钮",
    "Clear Alarms Word Button": "清除报警字按钮", "Clear History Word Button": "清除历史字按钮",
    "Startup Screen Setting Controls": "启动画面设置控件",
    "Screenshot Start and Finish controls": "截屏开始与完成控件", "Number Or Pwd Readonly": "数值或密码只读",
    "Today": "今天", "3 Days": "3天", "7 Days": "7天", "Month": "本月", "Year": "年", "All": "全部",
    "Dev ID": "设备ID", "Export": "导出", "Exporting": "导出中",
    "Export range: Today": "导出范围：今天", "Export range: 3 Days": "导出范围：3天",
    "Export range: 7 Days": "导出范围：7天", "Export range: Month": "导出范围：本月",
    "Export range: Year": "导出范围：本年", "Export range: All": "导出范围：全部",
    "Touch Export button to start": "触摸导出按钮开始", "Start USB data export": "开始USB数据导出",
    "Please insert the flash drive": "请插入U盘", "Exporting now, please wait...": "正在导出，请稍候...",
    "Data export completed": "数据导出完成", "Please remove the flash drive": "请拔出U盘",
    "Error, Valid formats FAT32": "错误，有效格式为FAT32", "Error status": "错误状态",
    "Mon": "月", "Day": "日", "Hour": "时", "Min": "分", "Sec": "秒", "Minute": "分", "Second": "秒",
    "Calibrate": "校准", "Save": "保存",
    "Change Password": "修改密码", "Type:": "类型：", "Type": "类型", "New password:": "新密码：",
    "Password": "密码",
    "Sys Permission 1": "系统权限 1", "Sys Permission 2": "系统权限 2", "Sys Permission 3": "系统权限 3",
    "Sys Permission 4": "系统权限 4", "Sys Permission 5": "系统权限 5", "Sys Permission 6": "系统权限 6",
    "Error Type": "错误类型",
    "Note: Changing password requires login!": "注意：修改密码需要先登录！",
    "Password change successful!": "密码修改成功！",
    "Low permission level, please log in first!": "权限等级低，请先登录！",
    "System permission error!": "系统权限错误！", "The password cannot be set to zero!": "密码不能设为零！",
    "Changing password error": "修改密码错误", "OK": "确定",
    "Login": "登录", "Logout": "注销", "None": "无",
    "System Permission 1": "系统权限 1", "System Permission 2": "系统权限 2", "System Permission 3": "系统权限 3",
    "System Permission 4": "系统权限 4", "System Permission 5": "系统权限 5", "System Permission 6": "系统权限 6",
    "Permission Error": "权限错误", "Clear Alarms": "清除报警", "Clear History": "清除历史",
    "Startup screen ID": "启动画面号", "Screenshot Finish": "截屏完成",
}

# The panel's command values written by the password-change and clear buttons.
PASSWORD_CHANGE_COMMAND = "21845"

# Marks a component whose geometry is already that of its shape.
FIXED = "fixed"
CLEAR_COMMAND = "43690"


def control(kind, x, y, w, h, *assignments):
    """One control description: its type, geometry and further (name, value, kind) triples."""
    return (kind, [("X", x), ("Y", y), ("Width", w), ("Height", h)] + list(assignments))


def text(x, y, w, h, shown):
    return control(TEXT, x, y, w, h, ("Text", shown, "text"), ("Transparent", "1"))


def word_button(x, y, w, h, shown, address, value="0", var_type="Unsigned Word", permission=None):
    extra = [("Text", shown, "text"), ("Register", "$W"), ("Register Addr", str(address)),
             ("Var Type", var_type, "text"), ("Set Value", "Constant", "text"), ("Operate Value", value)]
    if permission:
        extra.append(("Ope Permissions", permission, "text"))
    return control(WORD_BUTTON, x, y, w, h, *extra)


def number_set(x, y, w, h, register, address, var_type="Unsigned Word", digits=None, low=None, high=None,
               password=False):
    extra = [("Register", register), ("Register Addr", str(address)), ("Var Type", var_type, "text")]
    if digits:
        extra.append(("Integer Count", str(digits)))
    if low is not None:
        extra += [("Min", str(low)), ("Max", str(high))]
    if password:
        extra.append(("Password", "1"))
    return control(NUMBER_SET, x, y, w, h, *extra)


def text_list(kind, x, y, w, h, address, entries):
    return control(kind, x, y, w, h, ("Register", "$W"), ("Register Addr", str(address)),
                   ("List Item Count", str(len(entries))), ("List Value", entries, "list"),
                   ("List Back Color", len(entries), "colours"))


def rectangle(x, y, w, h, back="15790320"):
    return control(RECTANGLE, x, y, w, h, ("Back color", back), ("Line Color", "8421504"))


EXPORT_STATES = ["Touch Export button to start", "Start USB data export", "Please insert the flash drive",
                 "Exporting now, please wait...", "Data export completed", "Please remove the flash drive",
                 "Error, Valid formats FAT32", "Error status"]
RANGES = ["Today", "3 Days", "7 Days", "Month", "Year", "All"]


def usb_export():
    controls = [rectangle(10, 10, 440, 230), rectangle(20, 100, 420, 2, "8421504")]
    for i, label in enumerate(RANGES):
        controls.append(word_button(20 + i * 70, 20, 64, 32, label, 872, str(i)))
    controls += [text(20, 62, 60, 28, "Dev ID"),
                 number_set(80, 62, 70, 28, "$W", 2020, digits=3, low=0, high=999),
                 text_list(TEXT_LIST, 160, 62, 280, 28, 872, ["Export range: " + r for r in RANGES]),
                 control(BIT_BUTTON, 20, 112, 100, 40, ("Coil", "$B"), ("Coil Addr", "870"),
                         ("OFF Text", "Export", "text"), ("ON Text", "Exporting", "text")),
                 text_list(TEXT_LIST, 130, 112, 310, 40, 870, EXPORT_STATES),
                 control(PROGRESS_BAR, 20, 170, 420, 30, ("Register", "$W"), ("Register Addr", "871"),
                         ("Min", "0"), ("Max", "10000"))]
    return ("USB Export Component", controls)


def time_calibration(portrait):
    labels = ["Year", "Mon", "Day", "Hour", "Min", "Sec"] if portrait else \
        ["Year", "Month", "Day", "Hour", "Minute", "Second"]
    controls = [rectangle(10, 10, 440, 150)]
    for i, (label, address) in enumerate(zip(labels, [8018, 8017, 8016, 8015, 8014, 8013])):
        column, row = i % 3, i // 3
        controls.append(text(20 + column * 145, 20 + row * 44, 60, 32, label))
        controls.append(number_set(80 + column * 145, 20 + row * 44, 70, 32, "D", address))
    controls.append(control(BIT_BUTTON, 20, 112, 100, 36, ("Coil", "M"), ("Coil Addr", "8015"),
                            ("OFF Text", "Calibrate", "text"), ("ON Text", "Save", "text"),
                            ("Set Value", "Change", "text")))
    return ("PLC Time Calibration", controls)


def change_password(portrait):
    """Laid out for each shape: the portrait one stacks its rows in its 270 pixels instead of
    shrinking the landscape rows, whose texts would be cut."""
    type_label, password_label = ("Type", "Password") if portrait else ("Type:", "New password:")
    levels = ["Sys Permission %d" % n for n in range(1, 7)] + ["Error Type"]
    results = ["Note: Changing password requires login!", "Password change successful!",
               "Low permission level, please log in first!", "System permission error!",
               "The password cannot be set to zero!", "Changing password error"]
    if portrait:
        return ("Change System Password", [
            rectangle(5, 10, 260, 316), rectangle(5, 10, 260, 36, "12632256"), rectangle(10, 56, 250, 136, "16777215"),
            text(15, 14, 240, 28, "Change Password"), text(15, 60, 240, 28, type_label),
            text(15, 122, 240, 28, password_label),
            text_list(DROP_DOWN_LIST, 15, 88, 240, 30, 891, levels),
            number_set(15, 152, 240, 30, "$W", 893, "Unsigned Double Word", 8, 0, 99999999, password=True),
            text_list(TEXT_LIST, 10, 198, 250, 80, 892, results),
            word_button(150, 284, 110, 34, "OK", 890, PASSWORD_CHANGE_COMMAND, permission="System Permission1"),
        ], FIXED)
    return ("Change System Password", [
        rectangle(10, 10, 440, 240), rectangle(10, 10, 440, 36, "12632256"), rectangle(20, 56, 420, 90, "16777215"),
        text(20, 14, 260, 28, "Change Password"), text(30, 64, 150, 30, type_label),
        text(30, 104, 150, 30, password_label),
        text_list(DROP_DOWN_LIST, 190, 64, 240, 30, 891, levels),
        number_set(190, 104, 240, 30, "$W", 893, "Unsigned Double Word", 8, 0, 99999999, password=True),
        text_list(TEXT_LIST, 20, 156, 300, 84, 892, results),
        word_button(330, 206, 110, 34, "OK", 890, PASSWORD_CHANGE_COMMAND, permission="System Permission1"),
    ])


def common_components():
    permissions = ["None"] + ["System Permission %d" % n for n in range(1, 7)] + ["Permission Error"]
    return [
        ("Login Word Button", [word_button(20, 20, 100, 40, "Login", 898, permission="System Permission1")]),
        ("Display Logined Permission", [text_list(TEXT_LIST, 20, 20, 200, 36, 807, permissions)]),
        ("Logout Word Button", [word_button(20, 20, 100, 40, "Logout", 808, var_type="Signed Double Word")]),
        ("Logout Page Button", [control(PAGE_BUTTON, 20, 20, 100, 40, ("Text", "Logout", "text"),
                                        ("Concurrency", "Write Register", "text"), ("Register", "$W"),
                                        ("Register Addr", "808"), ("Var Type", "Signed Double Word", "text"),
                                        ("Operate Value", "0"))]),
        ("Clear Alarms Word Button", [word_button(20, 20, 120, 40, "Clear Alarms", 840, CLEAR_COMMAND)]),
        ("Clear History Word Button", [word_button(20, 20, 120, 40, "Clear History", 850, CLEAR_COMMAND)]),
        ("Startup Screen Setting Controls", [text(20, 20, 140, 32, "Startup screen ID"),
                                             number_set(170, 20, 60, 32, "$W", 1970, digits=2, low=0, high=99)]),
        ("Screenshot Start and Finish controls", [
            word_button(20, 20, 100, 40, "", 880, CLEAR_COMMAND),
            control(BIT_BUTTON, 130, 20, 160, 40, ("Coil", "$B"), ("Coil Addr", "14080"),
                    ("Set Value", "SET OFF", "text"), ("ON Text", "Screenshot Finish", "text"),
                    ("Display Status", "1"))]),
    ]


def library(portrait):
    return [
        ("USB Export Component", [usb_export()]),
        ("System Component", [time_calibration(portrait), change_password(portrait)]),
        ("Common Component", common_components()),
        ("Custom Controls", [("Number Or Pwd Readonly", [control(NUMBER_OR_PWD, 10, 10, 100, 36)])]),
    ]


def localise(value, chinese):
    return TEXTS.get(value, value) if chinese else value


def encode(value, chinese):
    return value.encode("gbk" if chinese else "ascii")


def hex_of(data):
    return "".join("%02X" % b for b in data)


def shrink(name, value, portrait):
    """Portrait geometry: X and Width scaled from 460 to 270 pixels of width (a component laid
    out for portrait is passed with portrait False)."""
    if not portrait or name not in ("X", "Width"):
        return str(value)
    return str(max(2, int(value) * 270 // 460))


def attribute_xml(name, value, kind, chinese, portrait):
    shown_name = NAMES[name] if chinese else name
    if kind == "list":
        data = b"".join(encode(localise(entry, chinese), chinese) + b"\0" for entry in value)
        return '<attribute name="%s" type="6"><![CDATA[%s]]></attribute>' % (shown_name, hex_of(data))
    if kind == "colours":
        # An entry's colour is its text's; its background is the complement: black on white.
        data = b"".join(b"\x00\x00\x00\x00" for _ in range(value))
        return '<attribute name="%s" type="6"><![CDATA[%s]]></attribute>' % (shown_name, hex_of(data))
    shown = localise(value, chinese) if kind == "text" else shrink(name, value, portrait)
    return '<attribute name="%s">%s</attribute>' % (shown_name, shown)


def document(portrait, chinese):
    lines = ['<?xml version="1.0" encoding="gb2312"?>', "<tavolex_inside_ctrls>"]
    for group, components in library(portrait):
        lines.append('  <items name="%s">' % localise(group, chinese))
        for component in components:
            name, controls = component[0], component[1]
            scaled = portrait and FIXED not in component[2:]
            lines.append('    <item name="%s">' % localise(name, chinese))
            for kind, assignments in controls:
                lines.append('      <control type="%d">' % kind)
                for assignment in assignments:
                    name_, value = assignment[0], assignment[1]
                    kind_ = assignment[2] if len(assignment) > 2 else "value"
                    lines.append("        " + attribute_xml(name_, value, kind_, chinese, scaled))
                lines.append("      </control>")
            lines.append("    </item>")
        lines.append("  </items>")
    lines.append("</tavolex_inside_ctrls>")
    return ("\n".join(lines) + "\n").encode("gbk" if chinese else "ascii")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for resource, portrait in (("275", False), ("280", True)):
        for language, chinese in (("en", False), ("zh", True)):
            (OUT / ("%s-%s.xml" % (resource, language))).write_bytes(document(portrait, chinese))


if __name__ == "__main__":
    main()
