// The .NET side of the save-file interop test: the same Saving class as the game's, serialised
// with the runtime's own binary formatter. Compiled into KavoBricks.exe, so that its library
// name is the one our save files carry.
//
//   mono KavoBricks.exe write OUT          writes the test's fixed profile to OUT
//   mono KavoBricks.exe read IN TXT OUT    reads IN, describes it in TXT (UTF-8), writes it to OUT
using System;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class Saving {
  public int _Coins = 0;
  public int _Packs = 0;
  public int _AutoBuildPieces = 0;
  public bool[] _UnlockedSetList;
  public int _GamePassLevel = 0;
  public string _LastVisitDate = "";
  public int _VisitDayIndex = 0;
  public int _WeeklyRewardIndex = 0;
  public string _LastClaimedRewardDate = "";
  public string[] _ActiveDailyQuestIds;
  public string[] _CompletedActiveQuestIds;
  public string[] _CompletedUniqueQuestIds;
  public string _LastQuestGenerationDate;
  public bool _PromoClaimed = false;
  public int _GamePassExpNow = 0;
  public int _GamePassExpNeeded = 100;
}

public static class Interop {
  static string Text(string s) { return s == null ? "null" : "\"" + s + "\""; }

  static string Flags(bool[] a) {
    if (a == null) return "null";
    var parts = new string[a.Length];
    for (int i = 0; i < a.Length; ++i) parts[i] = a[i] ? "true" : "false";
    return "[" + string.Join(",", parts) + "]";
  }

  static string Ids(string[] a) {
    if (a == null) return "null";
    var parts = new string[a.Length];
    for (int i = 0; i < a.Length; ++i) parts[i] = Text(a[i]);
    return "[" + string.Join(",", parts) + "]";
  }

  static string Describe(Saving s) {
    var b = new StringBuilder();
    b.Append("_Coins=").Append(s._Coins).Append('\n');
    b.Append("_Packs=").Append(s._Packs).Append('\n');
    b.Append("_AutoBuildPieces=").Append(s._AutoBuildPieces).Append('\n');
    b.Append("_UnlockedSetList=").Append(Flags(s._UnlockedSetList)).Append('\n');
    b.Append("_GamePassLevel=").Append(s._GamePassLevel).Append('\n');
    b.Append("_LastVisitDate=").Append(Text(s._LastVisitDate)).Append('\n');
    b.Append("_VisitDayIndex=").Append(s._VisitDayIndex).Append('\n');
    b.Append("_WeeklyRewardIndex=").Append(s._WeeklyRewardIndex).Append('\n');
    b.Append("_LastClaimedRewardDate=").Append(Text(s._LastClaimedRewardDate)).Append('\n');
    b.Append("_ActiveDailyQuestIds=").Append(Ids(s._ActiveDailyQuestIds)).Append('\n');
    b.Append("_CompletedActiveQuestIds=").Append(Ids(s._CompletedActiveQuestIds)).Append('\n');
    b.Append("_CompletedUniqueQuestIds=").Append(Ids(s._CompletedUniqueQuestIds)).Append('\n');
    b.Append("_LastQuestGenerationDate=").Append(Text(s._LastQuestGenerationDate)).Append('\n');
    b.Append("_PromoClaimed=").Append(s._PromoClaimed ? "true" : "false").Append('\n');
    b.Append("_GamePassExpNow=").Append(s._GamePassExpNow).Append('\n');
    b.Append("_GamePassExpNeeded=").Append(s._GamePassExpNeeded).Append('\n');
    return b.ToString();
  }

  static void Write(Saving s, string path) {
    using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, s);
  }

  public static int Main(string[] args) {
    if (args.Length == 2 && args[0] == "write") {
      var s = new Saving();
      s._Coins = 5;
      s._Packs = 1;
      s._AutoBuildPieces = 25;
      s._UnlockedSetList = new bool[] {true, false, true};
      s._GamePassLevel = 2;
      s._LastVisitDate = "2024-05-01";
      s._VisitDayIndex = 3;
      s._WeeklyRewardIndex = 1;
      s._LastClaimedRewardDate = "2024-05-01";
      s._ActiveDailyQuestIds = new string[] {"q1", "q2"};
      s._CompletedActiveQuestIds = new string[] {"q1"};
      s._CompletedUniqueQuestIds = null;
      s._LastQuestGenerationDate = null;
      s._PromoClaimed = true;
      s._GamePassExpNow = 40;
      s._GamePassExpNeeded = 100;
      Write(s, args[1]);
      return 0;
    }
    if (args.Length == 4 && args[0] == "read") {
      Saving s;
      using (var f = File.OpenRead(args[1])) s = (Saving)new BinaryFormatter().Deserialize(f);
      File.WriteAllText(args[2], Describe(s), new UTF8Encoding(false));
      Write(s, args[3]);
      return 0;
    }
    Console.Error.WriteLine("usage: write OUT | read IN TXT OUT");
    return 2;
  }
}
