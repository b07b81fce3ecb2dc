#!/usr/bin/env python3
"""The layer check on small fixture trees: each wrong-way edge is reported, and a tree whose
dependencies all point down passes."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_layers  # noqa: E402

# A tree whose dependencies all point down.
GOOD = {
    "client/core/TDXTLV.h": '#include "engine/bridge/TDEngineAPI.h"\n#include <string>\n',
    "client/foundation/TDXDataAccount.h": '#include "client/core/TDXTLV.h"\n',
    "client/widgets/TDXHUD.h": '#include "client/foundation/TDXDataAccount.h"\n',
    "client/shell/AppDelegate.cpp": '#include "client/widgets/TDXHUD.h"\n'
                                    '#include "platform/ui/UIView.h"\n',
    "client/shell/web/TDXVCWeb.cpp": '#include "client/shell/AppDelegate.h"\n',
    "client/account/TDXLAPILogin.cpp": '#include "client/shell/AppDelegate.h"\n'
                                       '#include "client/messages/TDXLAPIMsg.h"\n',
    "engine/bridge/TDEngineAPI.h": '#include "engine/main/engine_main.h"\n'
                                   '#include "platform/dispatch/queue.h"\n',
    "engine/transmit/portal.cpp": '#include "share/drive/drive_tlv.h"\n'
                                  '#include "platform/net/poller.h"\n',
    "share/drive/drive_clock.cpp": '#include "platform/dispatch/clock.h"\n',
    "platform/ui/UIView.h": '#include "platform/graphics/color.h"\n',
    "tests/peer/test_peer.cpp": '#include "engine/transmit/td_packet.h"\n#include "near.h"\n',
    "tests/peer/near.h": "",
    "app/main.cpp": '#include "client/account/ui/TDXAccountScreens.h"\n',
    "client/shell/CMakeLists.txt": "tidemar_library(client_shell DEPS client_widgets client_core)\n",
    "client/widgets/CMakeLists.txt": "tidemar_library(client_widgets DEPS client_core # note\n"
                                     "  platform_ui PKG cairo)\n",
    "client/core/CMakeLists.txt": "tidemar_library(client_core DEPS engine_bridge)\n",
    "engine/bridge/CMakeLists.txt": "tidemar_library(engine_bridge)\n",
}

# One wrong-way edge each, added to the good tree, and the words of its report.
BAD = [
    ("client/shell/TDXVCMain.cpp", '#include "client/account/TDXLAPILogin.h"\n',
     "TDXVCMain.cpp:1 includes client/account/TDXLAPILogin.h: client/shell may not depend on a "
     "feature folder (client/account)"),
    ("client/widgets/search/TDXSearchDisplay.cpp", '\n#include "client/shell/AppDelegate.h"\n',
     "TDXSearchDisplay.cpp:2 includes client/shell/AppDelegate.h: client/widgets may not depend on "
     "client/shell"),
    ("client/core/TDXLAPI.cpp", '#include "client/foundation/TDXDataAccount.h"\n',
     "client/core may not depend on client/foundation"),
    ("client/core/TDXLAPI.cpp", '#include "engine/main/engine_main.h"\n',
     "the client reaches the engine through engine/bridge only"),
    ("client/foundation/Store.cpp", '#include "share/drive/drive_cell.h"\n',
     "the client uses only client/, engine/bridge and platform/"),
    ("client/shell/Net.cpp", '#include "platform/net/poller.h"\n', "never touches sockets"),
    ("engine/main/engine_main.cpp", '#include "client/core/TDXTLV.h"\n',
     "the engine never includes the client"),
    ("engine/grive/draw.cpp", '#include "platform/ui/UIView.h"\n',
     "the engine never includes the client or platform views"),
    ("share/drive/drive_tlv.cpp", '#include "engine/main/engine_main.h"\n', "share/ uses only"),
    ("platform/base/json.cpp", '#  include <client/core/TDXTLV.h>\n',
     "platform includes nothing above it"),
    ("tests/peer/peer_account.cpp", '#include "client/core/TDXTLV.h"\n', "no client code"),
    ("app/main.cpp", '#include "tests/peer/test_peer.h"\n', "never includes test code"),
    ("client/widgets/search/CMakeLists.txt",
     "tidemar_library(client_widgets_search DEPS client_widgets\n  client_shell)\n",
     "links client_shell (client/shell): client/widgets may not depend on client/shell"),
    ("client/core/CMakeLists.txt",
     "tidemar_library(client_core)\ntarget_link_libraries(client_core PUBLIC client_shell)\n",
     "client/core/CMakeLists.txt links client_shell"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayers(unittest.TestCase):
    def test_a_tree_pointing_down_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, GOOD)
            self.assertEqual(check_layers.check(root), [])

    def test_each_wrong_way_edge_is_reported(self):
        for path, text, words in BAD:
            with self.subTest(path=path, text=text), tempfile.TemporaryDirectory() as root:
                write_tree(root, dict(GOOD, **{path: text}))
                problems = check_layers.check(root)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(words, problems[0])
                out = io.StringIO()
                with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
                    self.assertEqual(check_layers.main(["check_layers", root]), 1)
                self.assertIn(words, out.getvalue())


if __name__ == "__main__":
    unittest.main()
