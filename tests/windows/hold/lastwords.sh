#!/usr/bin/env bash
# quorvane.exe's idle processor use and its last words, under Wine beside
# aolsim.exe (the replacement AOL client):
#
#   lastwords.sh QUORVANE_EXE CHECK_EXE PROBE_EXE AOLSIM_EXE
#
# First run: the program's CPU use is measured stopped, started with nothing
# to do (the engine ticking, the announcement cycle in its two-minute wait),
# in that wait after Stop, and there with a quit message queued: each under 1%
# of one core, and the quit neither spins the waits nor ends the program in
# the middle of one. The run ends with the taskbar's Close while the
# advertisement goes out. Beside a second client, three more runs end with
# Alt+F4, a quit posted from outside, and the end of the session, while the
# advertisement goes out. Every close says the three unload lines together,
# after the line under way, and nothing after them; the quit and the session's
# end store the mailbox choice.
QV_HOLD_NAME=lastwords
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# stored_is VALUE: the stored mailbox choice is VALUE.
stored_is() {
  local stored
  stored=$(timeout --kill-after=5 60 wine reg query "$settings\\server" /v mail 2>/dev/null | tr -d '\r')
  echo "$stored" | grep -Eq "mail[[:space:]]+REG_SZ[[:space:]]+$1\$" || fail "stored setting: $stored, not $1"
}

# The client takes its time over every key and click, so that the
# advertisement is still under way when the close comes.
cat >"$work/client1.txt" <<'SCENARIO'
signon Zed
delay 0.4
newmail Hello there
at 6 open newmail
at 14 front chat
end 300
SCENARIO
start_client "$work/client1.txt" "$work/report1.json"
start_program
until_room 'Loaded At: ' 30
sleep 1
cpu "stopped" 3
until_client 9
check click Quorvane 30 134 >/dev/null || fail "get list"
until_client 16
check click Quorvane 70 135 expecttext Quorvane 70 135 Image2 60 >/dev/null || fail "start"
until_room 'for mail' 30
sleep 1
cpu "started with nothing to do" 5
# Stop: the engine's tick ends, the announcement cycle goes on waiting.
check click Quorvane 70 135 expecttext Quorvane 70 135 Image4 30 >/dev/null || fail "stop"
sleep 1
cpu "inside the announcement wait" 3
probe postquit Quorvane || fail "posting a quit"
sleep 1
cpu "inside the announcement wait, a quit queued" 3
kill -0 "$pid" 2>/dev/null || fail "the program ended on a quit in the middle of a wait"
menu 6
probe taskbarclose Quorvane
ends_within 30 || fail "the program did not end after the taskbar's Close"
end_client "$work/report1.json"

printf 'signon Zed\ndelay 0.4\nend 300\n' >"$work/client2.txt"
start_client "$work/client2.txt" "$work/report2.json"
start_program
menu 6
probe altf4 Quorvane || fail "Alt+F4"
ends_within 30 || fail "the program did not end after Alt+F4"
# A quit posted from outside while the advertisement goes out.
start_program
menu 4
menu 6
probe postquit Quorvane || fail "posting a quit"
ends_within 30 || fail "the program did not end on a quit"
stored_is flash
start_program
menu 3
menu 6
probe endsession Quorvane 5 || fail "the session's end"
ends_within 10 || fail "the program did not end with the session"
stored_is new
end_client "$work/report2.json"

python3 - "$work/report1.json" "$work/report2.json" <<'CHECK' || fail "the client's reports"
import json, re, sys

ok = True
def expect(cond, what):
    global ok
    print(("lastwords: " if cond else "lastwords: FAILED: ") + what)
    ok = ok and cond

# Every close: the three unload lines together, after a line of the
# advertisement, and nothing after them (but the next run's load lines).
def closes(report, runs):
    said = [re.sub("<[^>]*>", "", s["text"]) for s in report["said"]]
    unloads = [i for i, s in enumerate(said) if "Unloaded By: Zed" in s]
    expect(len(unloads) == runs, "%d unloads (%d)" % (runs, len(unloads)))
    for i in unloads:
        expect(i >= 2 and said[i - 1].startswith("\u00b8") and "Quorvane Server By: Zantik" in said[i - 1] and
               i + 1 < len(said) and "Unloaded At: " in said[i + 1],
               "the three unload lines together: %s" % said[max(0, i - 1):i + 2])
        expect(said[i - 2].startswith("   ") or "Mail and Flashmail" in said[i - 2],
               "a line of the advertisement before them: %r" % said[i - 2])
        following = said[i + 2:]
        loaded = next((k for k, s in enumerate(following) if "Loaded By" in s), len(following))
        expect(following[:max(0, loaded - 1)] == [], "nothing said after them: %r" % following[:loaded])

closes(json.load(open(sys.argv[1])), 1)
closes(json.load(open(sys.argv[2])), 3)
sys.exit(0 if ok else 1)
CHECK
echo "lastwords: all right"
