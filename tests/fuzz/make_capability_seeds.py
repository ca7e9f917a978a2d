#!/usr/bin/env python3
"""Writes the hand-made seeds of fuzz_capability into corpus/fuzz_capability/: small capability documents
that reach every step of the reader, broken and hostile ones included. The seeds named sim_* are
documents of the virtual camera (its normal document in both languages and some of its variants)
and are kept as they are."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_capability")


def item(name, value):
    return f"<Item><Name>{name}</Name><Value>{value}</Value></Item>"


def lst(tag, items, item_num=None):
    num = len(items) if item_num is None else item_num
    return f"<{tag}><ItemNum>{num}</ItemNum>" + "".join(item(n, v) for n, v in items) + f"</{tag}>"


def channel(index, name, lists):
    return f"<Channel><Index>{index}</Index><Name>{name}</Name>{lists}</Channel>"


MAIN = (lst("Resolution", [("1080P(1920*1080)", 3), ("HD720P(1280*720)", 2)]) +
        lst("FrameRate", [("25fps", 13), ("30fps", 14)]) + lst("VideoSource", [("Foreground", 0), ("Middle", 1)]))
SUB = lst("Resolution", [("D1(720*480)", 1)]) + lst("FrameRate", [("15fps", 8)])


def doc(rtmp="<RTMP><Num>4</Num></RTMP>", audio=None, encode=None, profile=None, rate=None,
        channel_num="<ChannelNum>2</ChannelNum>", channels=None, video=True, prolog=""):
    if audio is None:
        audio = ("<AudioEncoder>" + lst("AudioInput", [("MicIn", 1), ("LineIn", 2)]) +
                 lst("SoundType", [("Mono", 1), ("Stereo", 2)]) + lst("EncTypeSupported", [("AAC", 1)]) +
                 lst("BitrateList", [("16kbps", 1), ("64kbps", 4)]) + lst("SampleRateList", [("16kHz", 2)]) +
                 "</AudioEncoder>")
    encode = lst("EncTypeSupported", [("H264", 1), ("H265", 2)]) if encode is None else encode
    profile = lst("H264ProfileSupported", [("Baseline", 0), ("Main", 1), ("High", 2)]) if profile is None else profile
    rate = "<RateControl>" + lst("RateType", [("CBR", 0), ("VBR", 1)]) + "</RateControl>" if rate is None else rate
    channels = channel(0, "Main Stream", MAIN) + channel(1, "Sub Stream", SUB) if channels is None else channels
    body = rtmp + "<Model><Name>QRA</Name></Model>" + audio
    if video:
        body += "<VideoEncoder>" + encode + profile + rate + channel_num + channels + "</VideoEncoder>"
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + prolog + "<Capability>" + body + "</Capability>"


def lol_dtd():
    parts = ['<!DOCTYPE Capability [<!ENTITY lol "lol">']
    for i in range(1, 10):
        prev = "lol" if i == 1 else f"lol{i - 1}"
        parts.append(f'<!ENTITY lol{i} "' + f"&{prev};" * 10 + '">')
    return "".join(parts) + "]>"


def seeds():
    yield "complete", doc()
    yield "no_rtmp_no_audio", doc(rtmp="", audio="")
    yield "itemnum_fewer_more", doc(profile=lst("H264ProfileSupported", [("Main", 1)], 3),
                                    audio="<AudioEncoder>" + lst("SoundType", [("Mono", 1), ("Stereo", 2)], 1) +
                                    "</AudioEncoder>")
    yield "no_ratetype", doc(rate="<RateControl/>")
    yield "channelnum_11", doc(channel_num="<ChannelNum>11</ChannelNum>")
    yield "index_past_count", doc(channels=channel(0, "Main", MAIN) + channel(1, "Sub", SUB) + channel(3, "X", SUB))
    yield "index_twice", doc(channels=channel(0, "Main", MAIN) + channel(1, "Sub", SUB) + channel(1, "Again", MAIN))
    yield "channel_lists_bad", doc(channels=channel(0, "Main", lst("Resolution", [("D1", 1)], 21)) +
                                   channel(1, "Sub", "<FrameRate><ItemNum>2</ItemNum>" + item("25fps", 13) +
                                           "<Note>x</Note></FrameRate>") + "<Trailer><Index>1</Index></Trailer>")
    yield "huge_numbers", doc(rtmp="<RTMP><Num>99999999999</Num></RTMP>",
                              encode=lst("EncTypeSupported", [("H264", "-2147483649")]))
    yield "utf8_names", doc(channels=channel(0, "主码流主码流主码流", MAIN) + channel(1, "Caf\u00e9 \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", SUB))
    yield "entities", doc(prolog=lol_dtd(), channels=channel(0, "&lol9;", SUB) + channel(1, "&#x4E3B;&amp;&lt;", SUB))
    yield "nested_70", doc(rtmp="<a>" * 70 + "</a>" * 70)
    yield "cut", doc()[:700]
    yield "nul_inside", doc() + "\0<junk>" + "x" * 100
    yield "empty", ""


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in seeds():
        with open(os.path.join(OUT, name + ".xml"), "wb") as f:
            f.write(text.encode("utf-8"))


if __name__ == "__main__":
    main()
